#pragma once

#include <string>

#include "board/Destroyable.h"

namespace VurOzaCore
{

/// A destroyable that breaks layer by layer. The members other board pieces use so far.
class NestedDestroyable : public Destroyable
{
public:
    /// The guid under which this piece counts for goals (its root's).
    const std::string& CollectionGuid() const { return m_collectionGuid; }
    void SetCollectionGuid(std::string guid) { m_collectionGuid = std::move(guid); }

private:
    std::string m_collectionGuid;
};

} // namespace VurOzaCore
