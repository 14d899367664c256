#include "engine/render/Material.h"

namespace engine
{
namespace
{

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

bool Material::HasProperty(const std::string& property) const
{
    return m_floats.contains(property) || m_colors.contains(property) || m_vectors.contains(property) ||
           m_textures.contains(property);
}

} // namespace engine
