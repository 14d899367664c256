/*
 * Checks incremental layout against full layout on one tree of nested groups, fitters and
 * stretched rects. The test applies a list of changes in turn; after each it lets the frames
 * settle, takes a Snapshot of all rects under the canvas, invalidates the whole canvas, settles
 * again and compares. No expected numbers are written down, so the full layout serves as the
 * reference. The changes build on each other, so their order matters, and the fixture's vectors
 * must keep matching the tree as cells come and go.
 */
#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine::test
{
namespace
{

/// Every rect under root, by path, as it is laid out now.
struct Snapshot
{
    // Holds the rect's settings as well as its result, so two layouts that reach the same size
    // through different anchors or deltas count as different.
    struct Entry
    {
        std::string path;
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 sizeDelta;
        Vector3 localPosition;
        Rect rect;
        bool operator==(const Entry&) const = default;
    };

    static Snapshot Of(const GameObject& root)
    {
        Snapshot snapshot;
        snapshot.Add(root, root.GetName());
        return snapshot;
    }

    // Walks depth first, parent before children. An object without a RectTransform adds no entry,
    // but its children are still visited.
    void Add(const GameObject& object, const std::string& path)
    {
        if (const RectTransform* rect = RectTransform::Of(&object.GetTransform()))
        {
            entries.push_back({path, rect->GetAnchorMin(), rect->GetAnchorMax(), rect->GetSizeDelta(),
                               rect->GetLocalPosition(), rect->GetRect()});
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
        {
            // Names repeat, as with the labels and cells, so a path need not be unique; such
            // entries are told apart by their place in the list.
            Add(object.GetChildAt(i), path + "/" + object.GetChildAt(i).GetName());
        }
    }

    // Compares the entries in order, so a changed sibling order makes two snapshots unequal even
    // with the same set of rects.
    bool operator==(const Snapshot&) const = default;
    std::vector<Entry> entries;
};

// GoogleTest finds this by argument lookup and prints both snapshots when they differ. Anchors and
// size deltas are compared but not printed, so a difference there alone shows as two equal texts.
std::ostream& operator<<(std::ostream& out, const Snapshot& snapshot)
{
    for (const Snapshot::Entry& e : snapshot.entries)
    {
        out << e.path << " size " << e.rect.width << "x" << e.rect.height << " at " << e.localPosition.x << ","
            << e.localPosition.y << "\n";
    }
    return out;
}

/// Nested layouts: a fitted column of rows, a row of labels sized by their text, a grid, a
/// stretched panel and rects no layout reads.
class IncrementalLayoutTest : public UIFixture
{
protected:
    RectTransform& Make(const char* name, Transform& parent, Vector2 size)
    {
        RectTransform& rect = RectTransform::Create(m_runtime, name, &parent);
        rect.SetSizeDelta(size);
        return rect;
    }

    // The references are initialised in the order of their declaration, not of this list. column
    // has to come first, since row, grid and stretched use it as their parent.
    IncrementalLayoutTest()
        : column(Make("column", Root(), {300.0f, 50.0f})),
          row(Make("row", column, {10.0f, 30.0f})),
          grid(Make("grid", column, {220.0f, 10.0f})),
          stretched(Make("stretched", column, {0.0f, 0.0f})),
          free(Make("free", Root(), {40.0f, 40.0f}))
    {
        VerticalLayoutGroup& columnGroup = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
        columnGroup.SetChildControlSize(true);
        columnGroup.SetSpacing(5.0f);
        // Makes the column's height follow its children, so a change deep inside a row or grid
        // also has to travel up to here.
        column.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);

        HorizontalLayoutGroup& rowGroup = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        rowGroup.SetChildControlSize(true);
        rowGroup.SetSpacing(4.0f);
        for (const char* word : {"one", "two", "three"})
        {
            RectTransform& label = Make("label", row, {10.0f, 10.0f});
            labels.push_back(&label.GetGameObject().AddComponent<Text>());
            labels.back()->SetText(word);
            // Fixes the preferred height at 30 and leaves the width to the text, so a longer word
            // widens the label while a change to this element alters its height.
            label.GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(30.0f);
        }

        GridLayoutGroup& gridGroup = grid.GetGameObject().AddComponent<GridLayoutGroup>();
        gridGroup.SetCellSize({50.0f, 40.0f});
        grid.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
        for (int i = 0; i < 5; ++i)
        {
            cells.push_back(&Make("cell", grid, {1.0f, 1.0f}));
        }
        // A fitted child of a grid cell, whose own child stretches over it.
        RectTransform& badge = Make("badge", *cells[0], {5.0f, 5.0f});
        badge.GetGameObject().AddComponent<Text>().SetText("7");
        ContentSizeFitter& badgeFit = badge.GetGameObject().AddComponent<ContentSizeFitter>();
        // Just the width is fitted: new text changes the badge's width and so the rect of "fill"
        // stretched over it, and with that the input of the group on "fill".
        badgeFit.SetHorizontalFit(FitMode::PreferredSize);
        RectTransform& fill = Make("fill", badge, {0.0f, 0.0f});
        fill.SetAnchorMin(Vector2::Zero());
        fill.SetAnchorMax(Vector2::One());
        fill.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        Make("dot", fill, {2.0f, 2.0f});

        // Takes the rect out of the column's arrangement, while its anchors still tie it to the
        // column's edges. It has to follow the column's size without being placed by it, until a
        // later change puts it back in.
        stretched.GetGameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
        stretched.SetAnchorMin(Vector2::Zero());
        stretched.SetAnchorMax(Vector2::One());
        stretched.GetGameObject().AddComponent<HorizontalLayoutGroup>().SetChildForceExpand(true);
        Make("inside", stretched, {20.0f, 20.0f});
        // Has no layout group above it, so moving it should leave the rest of the tree as it was.
        Make("piece", free, {8.0f, 8.0f});
    }

    RectTransform& column;
    RectTransform& row;
    RectTransform& grid;
    RectTransform& stretched;
    RectTransform& free;
    std::vector<Text*> labels;
    // Plain pointers that own nothing. Whoever destroys a cell must also remove its entry, because
    // later changes use the vector by index.
    std::vector<RectTransform*> cells;
};

TEST_F(IncrementalLayoutTest, EachChangeEndsWhereAFullLayoutDoes)
{
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    // The lambdas look up labels and cells when they run, not when this table is built. After
    // "destroyed cell" removes index 1, cells[2] in a later change is the cell that was cells[3]
    // before.
    const std::vector<Change> changes = {
        {"label text", [&] { labels[1]->SetText("a much longer word"); }},
        {"label font size", [&] { labels[0]->SetFontSize(40); }},
        {"hidden label", [&] { labels[2]->GetGameObject().SetActive(false); }},
        {"shown label", [&] { labels[2]->GetGameObject().SetActive(true); }},
        {"label order", [&] { labels[2]->GetTransform().SetAsFirstSibling(); }},
        {"preferred height",
         [&] { labels[0]->GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(60.0f); }},
        {"row spacing", [&] { row.GetGameObject().GetComponent<HorizontalLayoutGroup>()->SetSpacing(12.0f); }},
        {"moved cell",
         [&] {
             // The grid decides where its cells go, so a position set by hand has to give way to
             // it just as in a full layout.
             cells[3]->SetAnchoredPosition({300.0f, 300.0f});
         }},
        {"new cell",
         [&] {
             cells.push_back(&Make("cell", grid, {1.0f, 1.0f}));
         }},
        {"destroyed cell",
         [&] {
             // The object is destroyed while its pointer is still in the vector; erasing first
             // would make cells[1] name the next cell.
             m_runtime.DestroyImmediate(&cells[1]->GetGameObject());
             cells.erase(cells.begin() + 1);
         }},
        {"cell moved to the row", [&] { cells[0]->SetParent(&row, false); }},
        {"badge text", [&] { cells[0]->GetComponentInChildren<Text>()->SetText("1234"); }},
        {"grid cell size",
         [&] {
             grid.GetGameObject().GetComponent<GridLayoutGroup>()->SetCellSize({70.0f, 30.0f});
         }},
        {"disabled grid fitter", [&] { grid.GetGameObject().GetComponent<ContentSizeFitter>()->SetEnabled(false); }},
        {"column width",
         [&] {
             // Keeps the current height, since the fitter derives that from the children, and
             // changes the width alone.
             column.SetSizeDelta({180.0f, column.GetSizeDelta().y});
         }},
        {"stretched back in layout",
         [&] { stretched.GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(false); }},
        {"new group on a cell", [&] { cells[2]->GetGameObject().AddComponent<VerticalLayoutGroup>(); }},
        {"free piece moved",
         [&] {
             free.GetChild(0).SetLocalPosition({3.0f, 4.0f, 0.0f});
         }},
        {"canvas scale", [&] { m_canvas.SetScaleFactor(1.5f); }},
    };
    // Settles the layout of the freshly built tree, so that the first change is measured from a
    // finished state.
    m_runtime.RunFrames(4);
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        change.apply();
        // Several frames, because the result of one layout can be the input of another around or
        // inside it.
        m_runtime.RunFrames(4);
        const Snapshot incremental = Snapshot::Of(m_canvas.GetGameObject());
        // Forces everything under the canvas to be laid out anew. The settled result is also the
        // starting point of the next change.
        m_runtime.GetServer<UIServer>().InvalidateLayout(m_canvas.GetGameObject());
        m_runtime.RunFrames(4);
        // Not fatal, so the remaining changes still run, and the trace above names the one that
        // failed.
        EXPECT_EQ(Snapshot::Of(m_canvas.GetGameObject()), incremental);
    }
}

} // namespace
} // namespace engine::test
