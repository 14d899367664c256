#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine
{

enum class GridConstraint
{
    /// As many columns as fit the width.
    Flexible,
    FixedColumnCount,
    FixedRowCount,
};

/// Children in cells of one size, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup
{
public:
    Vector2 GetCellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size)
    {
        m_cellSize = size;
        LayoutInputChanged();
    }
    Vector2 GetSpacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing)
    {
        m_spacing = spacing;
        LayoutInputChanged();
    }
    GridConstraint GetConstraint() const { return m_constraint; }
    void SetConstraint(GridConstraint constraint)
    {
        m_constraint = constraint;
        LayoutInputChanged();
    }
    /// Columns (or rows) for the fixed constraints; at least 1.
    int GetConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count)
    {
        m_constraintCount = std::max(count, 1);
        LayoutInputChanged();
    }

    /// Columns used for count children.
    int ColumnCount(int count) const;
    Vector2 GetPreferredSize() override;
    void SetLayout() override;

private:
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    GridConstraint m_constraint = GridConstraint::Flexible;
    int m_constraintCount = 2;
};

} // namespace engine
