/*
 * Arranges children in equal cells. ColumnCount settles the columns from the constraint or the
 * rect's width; GetPreferredSize and SetLayout then derive rows and block size from it by the same
 * sums, which must stay in step.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine
{

int GridLayoutGroup::ColumnCount(int count) const
{
    // The std::clamp below needs an upper bound of at least 1, so no children counts as one.
    count = std::max(count, 1);
    switch (m_constraint)
    {
    case GridConstraint::FixedColumnCount: return m_constraintCount;
    // Rounded up: 7 children in 3 rows need 3 columns.
    case GridConstraint::FixedRowCount: return (count + m_constraintCount - 1) / m_constraintCount;
    case GridConstraint::Flexible: break;
    }
    const auto* rect = RectTransform::Of(&GetTransform());
    const float width = (rect ? rect->GetRect().width : 0.0f) - GetPadding().left - GetPadding().right;
    const float step = m_cellSize.x + m_spacing.x;
    // A row of n cells has n - 1 gaps, so one spacing is added to the width: 320 left after
    // padding, with cells of 100 and spacing 10, gives 330 / 110 = 3. The 0.001 keeps rounding
    // from losing a column that just fits.
    const int fit = step > 0.0f ? static_cast<int>(std::floor((width + m_spacing.x + 0.001f) / step)) : 1;
    return std::clamp(fit, 1, count);
}

Vector2 GridLayoutGroup::GetPreferredSize()
{
    const int count = static_cast<int>(Children().size());
    const int columns = ColumnCount(count);
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    // Two children with five fixed columns are measured as two columns wide.
    const int usedColumns = std::min(columns, count);
    const RectOffset& p = GetPadding();
    return {p.left + p.right + usedColumns * m_cellSize.x + std::max(usedColumns - 1, 0) * m_spacing.x,
            p.top + p.bottom + rows * m_cellSize.y + std::max(rows - 1, 0) * m_spacing.y};
}

void GridLayoutGroup::SetLayout()
{
    const std::vector<RectTransform*> children = Children();
    const int count = static_cast<int>(children.size());
    const int columns = ColumnCount(count);
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    const int usedColumns = std::min(columns, count);
    const Vector2 block{usedColumns * m_cellSize.x + std::max(usedColumns - 1, 0) * m_spacing.x,
                        rows * m_cellSize.y + std::max(rows - 1, 0) * m_spacing.y};
    const Vector2 origin = BlockOrigin(block);
    for (int i = 0; i < count; ++i)
    {
        const int column = i % columns;
        const int row = i / columns;
        Place(*children[static_cast<std::size_t>(i)],
              {origin.x + column * (m_cellSize.x + m_spacing.x), origin.y - row * (m_cellSize.y + m_spacing.y)},
              m_cellSize);
    }
}

} // namespace engine
