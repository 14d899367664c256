/*
 * Lets game code build, read and change one native consent record through a proxy that owns or
 * borrows it. Text fields go through RecordText and numbers cross as plain values. The containers
 * are converted both ways: going in, a temporary native container is filled from the C++ value;
 * coming out, the record's own container is wrapped without ownership and copied. Reads and writes
 * use the unchecked address, so a refused call shows up only as a pending native exception, which
 * has to be raised right after that call.
 */
#include "cloud_sdk/social/ConsentsConsent.h"

#include "cloud_sdk/core/Containers.h"
#include "cloud_sdk/core/SwigTypeExtensions.h"
#include "cloud_sdk/social/ConsentLists.h"
#include "cloud_sdk/social/RecordText.h"

namespace Zelk
{
namespace
{
void DeleteConsent(void* cPtr)
{
    Native::Zelk_delete_Consents_Consent(cPtr);
}

// Returns a reference into the optional, so the result lives only as long as the argument. An
// empty vector counts as present and passes; only a missing one throws.
template <class Value>
const Value& Present(const std::optional<Value>& value)
{
    if (!value)
    {
        throw ArgumentNullException("Value cannot be null.", "c");
    }
    return *value;
}

ConsentSections NativeSections(const ConsentsConsent::Sections& sections)
{
    return ConsentSections(Present(sections));
}

// Differs from Present in the exception type, so a caller that catches by type sees a missing map
// apart from missing sections or grants.
StringDict NativeProperties(const ConsentsConsent::Properties& properties)
{
    if (!properties)
    {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    return SwigTypeExtensions::ToSwigDict(*properties);
}

StringList NativeGrants(const ConsentsConsent::Grants& grants)
{
    return StringList(Present(grants));
}

/// A copy of the container the record keeps; absent when it keeps none.
template <class Container>
auto CopyOf(void* native) -> std::optional<decltype(SwigTypeExtensions::ToList(std::declval<Container>()))>
{
    // Null stays distinct from empty: null gives nullopt, while a container with 0 elements gives
    // an empty vector.
    if (native == nullptr)
    {
        return std::nullopt;
    }
    // The wrapper does not own the container (false), so its destruction leaves the record's data
    // in place.
    return SwigTypeExtensions::ToList(Container(native, false));
}

/// After a plain read or write: a disposed record reached the library with address 0, whose refusal
/// is raised here rather than left pending for an unrelated later call.
template <class T>
T Raised(T value)
{
    RAVOVID::SWIGPendingException::RaisePending();
    return value;
}

void Raised()
{
    RAVOVID::SWIGPendingException::RaisePending();
}
} // namespace

ConsentsConsent::ConsentsConsent(const std::string& id, const std::string& version, Answer answer,
                                 const Sections& sections, const Properties& properties, const Grants& grants,
                                 std::int64_t modified)
    : ConsentsConsent(
          [&] {
              // The conversion order decides which error wins: with both sections and properties
              // missing, the sections' ArgumentNullException is thrown. The locals live until the
              // lambda returns, which keeps their addresses valid during the native constructor.
              const ConsentSections nativeSections = NativeSections(sections);
              const StringDict nativeProperties = NativeProperties(properties);
              const StringList nativeGrants = NativeGrants(grants);
              return Native::Zelk_new_Consents_Consent_0(id.c_str(), version.c_str(), static_cast<std::int32_t>(answer),
                                                         getCPtr(&nativeSections), getCPtr(&nativeProperties),
                                                         getCPtr(&nativeGrants), modified);
          }(),
          true)
{
    // The delegated constructor has finished by now, so a throw here runs the destructor, which
    // releases the owned record.
    RAVOVID::SWIGPendingException::RaisePending();
}

ConsentsConsent::ConsentsConsent(const ConsentsConsent& other)
    : ConsentsConsent(Native::Zelk_new_Consents_Consent_1(getCPtr(&other)), true)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

ConsentsConsent::ConsentsConsent(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteConsent) {}

std::string ConsentsConsent::GetId() const
{
    return RecordText::Get(Native::Zelk_Consents_Consent_Id_get, UncheckedSelf());
}

void ConsentsConsent::SetId(const std::string& value)
{
    RecordText::Set(Native::Zelk_Consents_Consent_Id_set, UncheckedSelf(), value);
}

std::string ConsentsConsent::GetVersion() const
{
    return RecordText::Get(Native::Zelk_Consents_Consent_Version_get, UncheckedSelf());
}

void ConsentsConsent::SetVersion(const std::string& value)
{
    RecordText::Set(Native::Zelk_Consents_Consent_Version_set, UncheckedSelf(), value);
}

ConsentsConsent::Answer ConsentsConsent::GetAnswer() const
{
    // A plain cast of the native number: 2 comes out as Yes, and 7 would come out as an Answer
    // without a name.
    return Raised(static_cast<Answer>(Native::Zelk_Consents_Consent_Answer_get(UncheckedSelf())));
}

void ConsentsConsent::SetAnswer(Answer value)
{
    Native::Zelk_Consents_Consent_Answer_set(UncheckedSelf(), static_cast<std::int32_t>(value));
    Raised();
}

std::int64_t ConsentsConsent::GetModified() const
{
    return Raised(Native::Zelk_Consents_Consent_Modified_get(UncheckedSelf()));
}

void ConsentsConsent::SetModified(std::int64_t value)
{
    Native::Zelk_Consents_Consent_Modified_set(UncheckedSelf(), value);
    Raised();
}

ConsentsConsent::Sections ConsentsConsent::GetSections() const
{
    // Raised runs before CopyOf, so a failed read throws instead of looking like a record that
    // keeps no sections.
    return CopyOf<ConsentSections>(Raised(Native::Zelk_Consents_Consent_Sections_get(UncheckedSelf())));
}

void ConsentsConsent::SetSections(const Sections& value)
{
    // Built before the record is touched, so a missing value throws and leaves the old sections as
    // they were.
    const ConsentSections native = NativeSections(value);
    Native::Zelk_Consents_Consent_Sections_set(UncheckedSelf(), getCPtr(&native));
    Raised();
}

ConsentsConsent::Properties ConsentsConsent::GetProperties() const
{
    // Written out instead of using CopyOf because a map is copied by ToDictionary, not ToList.
    void* native = Raised(Native::Zelk_Consents_Consent_Properties_get(UncheckedSelf()));
    if (native == nullptr)
    {
        return std::nullopt;
    }
    return SwigTypeExtensions::ToDictionary(StringDict(native, false));
}

void ConsentsConsent::SetProperties(const Properties& value)
{
    const StringDict native = NativeProperties(value);
    Native::Zelk_Consents_Consent_Properties_set(UncheckedSelf(), getCPtr(&native));
    Raised();
}

ConsentsConsent::Grants ConsentsConsent::GetGrants() const
{
    return CopyOf<StringList>(Raised(Native::Zelk_Consents_Consent_Grants_get(UncheckedSelf())));
}

void ConsentsConsent::SetGrants(const Grants& value)
{
    // An empty vector is accepted, but nullopt throws, so this setter cannot return the record to
    // keeping no grants.
    const StringList native = NativeGrants(value);
    Native::Zelk_Consents_Consent_Grants_set(UncheckedSelf(), getCPtr(&native));
    Raised();
}

} // namespace Zelk
