#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonRecord.h"
#include "framework/geometry/Bezier.h"
#include "level/data/LevelRecordJson.h"

namespace VurOzaCore
{

/// Reads and writes a Bezier path as level files store it: {"nodes": [{"position", "tangent0", "tangent1",
/// "tangetType0", "tangetType1"}]} with long keys.
class BezierJson
{
public:
    /// One node as the file holds it.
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

    /// A path as the file holds it.
    struct PathRecord
    {
        std::vector<NodeRecord> nodes;

        friend constexpr auto JsonFields(engine::JsonTag<PathRecord>)
        {
            return std::tuple{engine::JsonMember("nodes", &PathRecord::nodes)};
        }
    };

    /// Replaces the path's nodes with those of the document; a missing "nodes" gives an empty path.
    /// On failure (not an object, a node of the wrong shape) the path is unchanged and `error` says why.
    static bool Read(const nlohmann::json& json, Vantu::Bezier& bezier, std::string* error = nullptr);
    /// The path as the file holds it (the editor's writing side).
    static PathRecord ToRecord(const Vantu::Bezier& bezier);
};

} // namespace VurOzaCore
