// The entries of the social services' records: asset metadata, consents and consent sections.

#include "EntryMacros.h"
#include "Exports.h"
#include "SocialRecords.h"

namespace ravovid
{
namespace
{
AssetsInfoObject& Info(void* self)
{
    return Get<AssetsInfoObject>(self);
}
ConsentSectionObject& Section(void* self)
{
    return Get<ConsentSectionObject>(self);
}
ConsentObject& Consent(void* self)
{
    return Get<ConsentObject>(self);
}

void SetText(std::string& field, const char* value)
{
    field = TextCodec::In(value, "value");
}

/// Replaces a container the record keeps with a copy of the given one.
template <class Container>
void Replace(Container& field, void* value)
{
    Container copy(ObjectRegistry::Get<Container>(value, "value"));
    if constexpr (requires { field.Entries(); })
    {
        std::swap(field.Entries(), copy.Entries());
    }
    else
    {
        std::swap(field.Elements(), copy.Elements());
    }
}

std::string InfoText(const AssetsInfoObject& info)
{
    return "Info(name=" + info.m_name + ", hash=" + info.m_hash + ", cdnUrl=" + info.m_cdnUrl +
           ", size=" + std::to_string(info.m_size) + ")";
}

void* NewSection(const char* id, const char* text, const char* locale, const char* url)
{
    auto section = std::make_unique<ConsentSectionObject>();
    section->m_id = TextCodec::In(id, "id");
    section->m_text = TextCodec::In(text, "text");
    section->m_locale = TextCodec::In(locale, "locale");
    section->m_url = TextCodec::In(url, "url");
    return ObjectRegistry::Publish(section.release());
}

void* NewConsent(const char* id, const char* version, std::int32_t answer, void* sections, void* properties,
                 void* grants, std::int64_t modified)
{
    auto consent = std::make_unique<ConsentObject>();
    consent->m_id = TextCodec::In(id, "id");
    consent->m_version = TextCodec::In(version, "version");
    consent->m_answer = answer;
    Replace(consent->m_sections, sections);
    Replace(consent->m_properties, properties);
    Replace(consent->m_grants, grants);
    consent->m_modified = modified;
    return ObjectRegistry::Publish(consent.release());
}
} // namespace
} // namespace ravovid

using namespace ravovid;

RAVOVID_FORWARD(void*, Zelk_new_Assets_Info, (), NewEmpty<AssetsInfoObject>())
RAVOVID_FORWARD(void, Zelk_delete_Assets_Info, (void* self), ObjectRegistry::Delete<AssetsInfoObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Assets_Info_Name_get, Info, m_name)
RAVOVID_FORWARD(void, Zelk_Assets_Info_Name_set, (void* self, const char* value), SetText(Info(self).m_name, value))
RAVOVID_TEXT_FIELD(Zelk_Assets_Info_Hash_get, Info, m_hash)
RAVOVID_FORWARD(void, Zelk_Assets_Info_Hash_set, (void* self, const char* value), SetText(Info(self).m_hash, value))
RAVOVID_TEXT_FIELD(Zelk_Assets_Info_CdnUrl_get, Info, m_cdnUrl)
RAVOVID_FORWARD(void, Zelk_Assets_Info_CdnUrl_set, (void* self, const char* value), SetText(Info(self).m_cdnUrl, value))
RAVOVID_FORWARD(std::int64_t, Zelk_Assets_Info_Size_get, (void* self), Info(self).m_size)
RAVOVID_FORWARD(void, Zelk_Assets_Info_Size_set, (void* self, std::int64_t value), (void)(Info(self).m_size = value))
RAVOVID_FORWARD(char*, Zelk_Assets_Info_ToString, (void* self), Boundary::MakeText(InfoText(Info(self))))

RAVOVID_FORWARD(void*, Zelk_new_Consents_Section_0,
                (const char* id, const char* text, const char* locale, const char* url),
                NewSection(id, text, locale, url))
RAVOVID_FORWARD(void*, Zelk_new_Consents_Section_1, (void* other), Copy<ConsentSectionObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Consents_Section, (void* self), ObjectRegistry::Delete<ConsentSectionObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Consents_Section_Id_get, Section, m_id)
RAVOVID_FORWARD(void, Zelk_Consents_Section_Id_set, (void* self, const char* value), SetText(Section(self).m_id, value))
RAVOVID_TEXT_FIELD(Zelk_Consents_Section_Text_get, Section, m_text)
RAVOVID_FORWARD(void, Zelk_Consents_Section_Text_set, (void* self, const char* value),
                SetText(Section(self).m_text, value))
RAVOVID_TEXT_FIELD(Zelk_Consents_Section_Locale_get, Section, m_locale)
RAVOVID_FORWARD(void, Zelk_Consents_Section_Locale_set, (void* self, const char* value),
                SetText(Section(self).m_locale, value))
RAVOVID_TEXT_FIELD(Zelk_Consents_Section_Url_get, Section, m_url)
RAVOVID_FORWARD(void, Zelk_Consents_Section_Url_set, (void* self, const char* value),
                SetText(Section(self).m_url, value))

RAVOVID_FORWARD(void*, Zelk_new_Consents_Consent_0,
                (const char* id, const char* version, std::int32_t answer, void* sections, void* properties,
                 void* grants, std::int64_t modified),
                NewConsent(id, version, answer, sections, properties, grants, modified))
RAVOVID_FORWARD(void*, Zelk_new_Consents_Consent_1, (void* other), Copy<ConsentObject>(other))
RAVOVID_FORWARD(void, Zelk_delete_Consents_Consent, (void* self), ObjectRegistry::Delete<ConsentObject>(self))
RAVOVID_TEXT_FIELD(Zelk_Consents_Consent_Id_get, Consent, m_id)
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Id_set, (void* self, const char* value), SetText(Consent(self).m_id, value))
RAVOVID_TEXT_FIELD(Zelk_Consents_Consent_Version_get, Consent, m_version)
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Version_set, (void* self, const char* value),
                SetText(Consent(self).m_version, value))
RAVOVID_FORWARD(std::int32_t, Zelk_Consents_Consent_Answer_get, (void* self), Consent(self).m_answer)
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Answer_set, (void* self, std::int32_t value),
                (void)(Consent(self).m_answer = value))
RAVOVID_FORWARD(std::int64_t, Zelk_Consents_Consent_Modified_get, (void* self), Consent(self).m_modified)
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Modified_set, (void* self, std::int64_t value),
                (void)(Consent(self).m_modified = value))
RAVOVID_FORWARD(void*, Zelk_Consents_Consent_Sections_get, (void* self), PartOf(Consent(self).m_sections))
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Sections_set, (void* self, void* value),
                Replace(Consent(self).m_sections, value))
RAVOVID_FORWARD(void*, Zelk_Consents_Consent_Properties_get, (void* self), PartOf(Consent(self).m_properties))
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Properties_set, (void* self, void* value),
                Replace(Consent(self).m_properties, value))
RAVOVID_FORWARD(void*, Zelk_Consents_Consent_Grants_get, (void* self), PartOf(Consent(self).m_grants))
RAVOVID_FORWARD(void, Zelk_Consents_Consent_Grants_set, (void* self, void* value),
                Replace(Consent(self).m_grants, value))
