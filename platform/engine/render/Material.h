#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine
{

/// A named map of shader properties. Drawing reads "_Color" (tint) and "_MainTex" (texture); the game
/// may keep any other property for its own effects.
class Material : public Object
{
public:
    /// The highlight band that sprite renderers draw in place of a shine shader: its strength (0 off,
    /// 1 full) and its position, which sweeps from SHINE_REST (off the left edge) to -SHINE_REST (off
    /// the right edge).
    static constexpr const char* SHINE_STRENGTH = "_ShineStrength";
    static constexpr const char* SHINE_POSITION = "_ShinePos";
    static constexpr float SHINE_REST = 8.0f;

    explicit Material(std::string name) : Object(std::move(name)) {}

    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    /// The float property, or 0 when it was never set.
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { m_colors[property] = value; }
    /// The colour property, or white when it was never set.
    Color GetColor(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value) { m_vectors[property] = value; }
    /// The vector property, or zero when it was never set.
    Vector4 GetVector(const std::string& property) const;
    void SetInt(const std::string& property, int value) { m_ints[property] = value; }
    /// The int property, or 0 when it was never set.
    int GetInt(const std::string& property) const;
    void SetVectorArray(const std::string& property, std::vector<Vector4> values)
    {
        m_vectorArrays[property] = std::move(values);
    }
    /// The vector array property, or empty when it was never set.
    const std::vector<Vector4>& GetVectorArray(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> value)
    {
        m_textures[property] = std::move(value);
    }
    /// The texture property, or null.
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    /// Whether any property of that name was set.
    bool HasProperty(const std::string& property) const;

    /// The tint, "_Color".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }

private:
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, Vector4> m_vectors;
    std::map<std::string, std::shared_ptr<Texture2D>> m_textures;
    std::map<std::string, int> m_ints;
    std::map<std::string, std::vector<Vector4>> m_vectorArrays;
};

} // namespace engine
