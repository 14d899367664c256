#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "framework/geometry/Bezier.h"

namespace VurOzaCore
{

/// Reads a Bezier path as level files store it: {"nodes": [{"position", "tangent0", "tangent1",
/// "tangetType0", "tangetType1"}]} with long keys.
class BezierJson
{
public:
    /// Replaces the path's nodes with those of the document; a missing "nodes" gives an empty path.
    /// On failure (not an object, a node of the wrong shape) the path is unchanged and `error` says why.
    static bool Read(const nlohmann::json& json, Vantu::Bezier& bezier, std::string* error = nullptr);
};

} // namespace VurOzaCore
