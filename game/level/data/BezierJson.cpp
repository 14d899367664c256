/*
 * Converts between a live Bezier path and its plain file records, with both directions using the
 * same field pairing so that a path keeps its meaning through a save and a load.
 */
#include "level/data/BezierJson.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/io/JsonCodec.h"
#include "level/data/LevelRecordJson.h"

namespace VurOzaCore
{

bool BezierJson::Read(const nlohmann::json& json, Vantu::Bezier& bezier, std::string* error)
{
    // The whole document is parsed into a record before the path is touched, so a failure leaves
    // the old nodes in place.
    const std::optional<PathRecord> path = engine::PlainJson::FromJson<PathRecord>(json, error);
    if (!path)
    {
        return false;
    }
    Vantu::Bezier::NodeList& nodes = bezier.Nodes();
    nodes.clear();
    for (const NodeRecord& record : path->nodes)
    {
        // Fresh nodes are made instead of editing the old ones, so anyone still holding an old
        // node sees no change.
        auto node = std::make_shared<Vantu::BezierNode>(record.position, record.tangent0, record.tangent1);
        // Index 0 is the forward side and index 1 the backward side, as in ToRecord.
        node->SetForwardTangentType(record.tangetType0);
        node->SetBackwardTangentType(record.tangetType1);
        nodes.push_back(std::move(node));
    }
    return true;
}

BezierJson::PathRecord BezierJson::ToRecord(const Vantu::Bezier& bezier)
{
    PathRecord path;
    for (const std::shared_ptr<Vantu::BezierNode>& node : bezier.Nodes())
    {
        path.nodes.push_back(NodeRecord{node->Position(), node->ForwardTangent(), node->BackwardTangent(),
                                        node->ForwardTangentType(), node->BackwardTangentType()});
    }
    return path;
}

} // namespace VurOzaCore
