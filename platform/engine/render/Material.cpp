/*
 * Looks properties up in a separate map per value type, answering a default for an absent name
 * without adding it. One name can therefore hold a float and a colour at once, and HasProperty has
 * to ask every map.
 */
#include "engine/render/Material.h"

namespace engine
{
namespace
{

// Returns by value, so a temporary passed as the fallback cannot leave a dangling reference.
template <class Map>
typename Map::mapped_type Find(const Map& map, const std::string& key, typename Map::mapped_type fallback)
{
    auto it = map.find(key);
    return it != map.end() ? it->second : fallback;
}

} // namespace

float Material::GetFloat(const std::string& property) const
{
    return Find(m_floats, property, 0.0f);
}
Color Material::GetColor(const std::string& property) const
{
    return Find(m_colors, property, Color::White());
}
Vector4 Material::GetVector(const std::string& property) const
{
    return Find(m_vectors, property, Vector4{});
}
std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const
{
    return Find(m_textures, property, std::shared_ptr<Texture2D>());
}

int Material::GetInt(const std::string& property) const
{
    return Find(m_ints, property, 0);
}
const std::vector<Vector4>& Material::GetVectorArray(const std::string& property) const
{
    // The result is a reference, so the fallback must outlive the call; every miss shares this
    // one.
    static const std::vector<Vector4> empty;
    auto it = m_vectorArrays.find(property);
    return it != m_vectorArrays.end() ? it->second : empty;
}

bool Material::HasProperty(const std::string& property) const
{
    return m_floats.contains(property) || m_colors.contains(property) || m_vectors.contains(property) ||
           m_textures.contains(property) || m_ints.contains(property) || m_vectorArrays.contains(property);
}

} // namespace engine
