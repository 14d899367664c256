/*
 * Gives the social services plain records whose public fields are filled directly, without setters
 * or checks. Each one derives from NativeObject and names its class. The container aliases join a
 * tag to a codec, so two lists with different tags stay different types.
 */
#pragma once

// The records of the social services: asset metadata, consents and their sections, and the
// containers in which they travel.

#include <cstdint>
#include <string>

#include "ContainerTypes.h"

namespace ravovid
{

class AssetsInfoObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Info"; }

    std::string m_name;
    std::string m_hash;
    std::string m_cdnUrl;
    std::int64_t m_size = 0;
};

class ConsentSectionObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Section"; }

    std::string m_id;
    std::string m_text;
    std::string m_locale;
    std::string m_url;
};

// The aliases below take the tags as their first template argument, so the tags have to come
// first.
RAVOVID_CONTAINER_TAG(AssetsInfoDict)
RAVOVID_CONTAINER_TAG(ConsentSections)
RAVOVID_CONTAINER_TAG(ConsentItems)

using AssetsInfoDictObject = MapObject<AssetsInfoDictTag, TextCodec, RecordCodec<AssetsInfoObject>>;
using ConsentSectionsObject = ListObject<ConsentSectionsTag, RecordCodec<ConsentSectionObject>>;

class ConsentObject : public NativeObject
{
public:
    const char* ClassName() const override { return "Consent"; }

    std::string m_id;
    std::string m_version;
    std::int32_t m_answer = 0;
    // Sections, properties and grants are held by value, so they are destroyed together with the
    // consent.
    ConsentSectionsObject m_sections;
    StringDictObject m_properties;
    StringListObject m_grants;
    std::int64_t m_modified = 0;
};

using ConsentItemsObject = ListObject<ConsentItemsTag, RecordCodec<ConsentObject>>;

} // namespace ravovid
