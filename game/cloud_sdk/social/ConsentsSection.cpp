/*
 * Wraps one native consent section, whose fields are all text. Construction passes the strings to
 * the library and takes ownership of the record it returns, while the accessors pair a native
 * entry with the record's address and leave the text transfer to RecordText. No field is cached
 * here, so a read goes to the native record again.
 */
#include "cloud_sdk/social/ConsentsSection.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/social/RecordText.h"

namespace Zelk
{
namespace
{
void DeleteSection(void* cPtr)
{
    Native::Zelk_delete_Consents_Section(cPtr);
}
} // namespace

ConsentsSection::ConsentsSection(const std::string& id, const std::string& text, const std::string& locale,
                                 const std::string& url)
    : ConsentsSection(Native::Zelk_new_Consents_Section_0(id.c_str(), text.c_str(), locale.c_str(), url.c_str()), true)
{
    // Raised from the body because the proxy owns the record by then: a throw runs the destructor,
    // which deletes it.
    RAVOVID::SWIGPendingException::RaisePending();
}

// Copies on the native side, so the two proxies own separate records and a later setter on one
// leaves the other unchanged.
ConsentsSection::ConsentsSection(const ConsentsSection& other)
    : ConsentsSection(Native::Zelk_new_Consents_Section_1(getCPtr(&other)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

ConsentsSection::ConsentsSection(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteSection) {}

std::string ConsentsSection::GetId() const
{
    // The unchecked address lets a disposed section reach the library, which reports the error
    // itself.
    return RecordText::Get(Native::Zelk_Consents_Section_Id_get, UncheckedSelf());
}

void ConsentsSection::SetId(const std::string& value)
{
    RecordText::Set(Native::Zelk_Consents_Section_Id_set, UncheckedSelf(), value);
}

std::string ConsentsSection::GetText() const
{
    return RecordText::Get(Native::Zelk_Consents_Section_Text_get, UncheckedSelf());
}

void ConsentsSection::SetText(const std::string& value)
{
    RecordText::Set(Native::Zelk_Consents_Section_Text_set, UncheckedSelf(), value);
}

std::string ConsentsSection::GetLocale() const
{
    return RecordText::Get(Native::Zelk_Consents_Section_Locale_get, UncheckedSelf());
}

void ConsentsSection::SetLocale(const std::string& value)
{
    RecordText::Set(Native::Zelk_Consents_Section_Locale_set, UncheckedSelf(), value);
}

std::string ConsentsSection::GetUrl() const
{
    return RecordText::Get(Native::Zelk_Consents_Section_Url_get, UncheckedSelf());
}

void ConsentsSection::SetUrl(const std::string& value)
{
    RecordText::Set(Native::Zelk_Consents_Section_Url_set, UncheckedSelf(), value);
}

} // namespace Zelk
