/*
 * Stores a ground record and hands its curve settings to the object's BezierCurve; without that
 * component only the record is kept.
 */
#include "board/objects/BezierGround.h"

#include <memory>

#include "framework/geometry/BezierCurve.h"

namespace VurOzaCore
{

void BezierGround::SetData(const BezierGroundData& data)
{
    m_data = data;
    auto* curve = GetComponent<Vantu::BezierCurve>();
    if (curve == nullptr)
    {
        return;
    }
    auto path = std::make_shared<Vantu::Bezier>();
    for (const auto& node : data.bezierCurve.Nodes())
    {
        // Copies each node, so the curve and the record do not share node objects.
        path->Nodes().push_back(std::make_shared<Vantu::BezierNode>(*node));
    }
    curve->SetCurve(std::move(path));
    curve->SetLoop(data.loop);
    curve->SetBezierPrecision(data.bezierPrecision);
}

} // namespace VurOzaCore
