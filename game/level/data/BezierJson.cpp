#include "level/data/BezierJson.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/io/JsonCodec.h"
#include "level/data/LevelRecordJson.h"

namespace VurOzaCore
{

namespace
{

struct NodeRecord
{
    engine::Vector3 position;
    engine::Vector3 tangent0;
    engine::Vector3 tangent1;
    Vantu::BezierNode::TangentType tangetType0 = Vantu::BezierNode::TangentType::Free;
    Vantu::BezierNode::TangentType tangetType1 = Vantu::BezierNode::TangentType::Free;

    friend constexpr auto JsonFields(engine::JsonTag<NodeRecord>)
    {
        return std::tuple{engine::JsonMember("position", &NodeRecord::position),
                          engine::JsonMember("tangent0", &NodeRecord::tangent0),
                          engine::JsonMember("tangent1", &NodeRecord::tangent1),
                          engine::JsonMember("tangetType0", &NodeRecord::tangetType0),
                          engine::JsonMember("tangetType1", &NodeRecord::tangetType1)};
    }
};

struct PathRecord
{
    std::vector<NodeRecord> nodes;

    friend constexpr auto JsonFields(engine::JsonTag<PathRecord>)
    {
        return std::tuple{engine::JsonMember("nodes", &PathRecord::nodes)};
    }
};

} // namespace

bool BezierJson::Read(const nlohmann::json& json, Vantu::Bezier& bezier, std::string* error)
{
    const std::optional<PathRecord> path = engine::PlainJson::FromJson<PathRecord>(json, error);
    if (!path)
    {
        return false;
    }
    Vantu::Bezier::NodeList& nodes = bezier.Nodes();
    nodes.clear();
    for (const NodeRecord& record : path->nodes)
    {
        auto node = std::make_shared<Vantu::BezierNode>(record.position, record.tangent0, record.tangent1);
        node->SetForwardTangentType(record.tangetType0);
        node->SetBackwardTangentType(record.tangetType1);
        nodes.push_back(std::move(node));
    }
    return true;
}

} // namespace VurOzaCore
