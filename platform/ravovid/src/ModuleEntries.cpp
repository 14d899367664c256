// Registration of the binding's entries, the module values and the version records.

#include "AccountStore.h"
#include "Boundary.h"
#include "Codecs.h"
#include "Exports.h"
#include "Records.h"

namespace ravovid
{
namespace
{
// Source of the single getters, the combined number and the text of the SDK's version record.
constexpr std::int32_t SDK_MAJOR = 4;
constexpr std::int32_t SDK_MINOR = 12;
constexpr std::int32_t SDK_REVISION = 3;
constexpr std::int32_t SDK_HOTFIX = 0;

// Fills the three numbers and derives the text from them: 4, 12 and 3 give "4.12.3". The hotfix is
// neither set nor part of the text. Returning the same reference lets the call serve as the
// initialiser of a static.
VersionObject& MakeVersion(VersionObject& version, std::int32_t major, std::int32_t minor, std::int32_t revision)
{
    version.m_major = major;
    version.m_minor = minor;
    version.m_revision = revision;
    version.m_string = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
    return version;
}

// The library's own records, returned by reference.
VersionObject& SdkVersion()
{
    static VersionObject version;
    // The second static exists to run MakeVersion exactly once, on the first call, even with
    // several threads. Later calls return the same record without refilling it, so values written
    // through the setters below stay.
    static VersionObject& made = MakeVersion(version, SDK_MAJOR, SDK_MINOR, SDK_REVISION);
    return made;
}

VersionObject& EngineVersion()
{
    static VersionObject version;
    // Same one-time pattern, with a fixed version whose text is "1.0.0".
    static VersionObject& made = MakeVersion(version, 1, 0, 0);
    return made;
}

VersionObject& Version(void* self)
{
    return ObjectRegistry::Get<VersionObject>(self);
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void SWIGRegisterExceptionCallbacks_RAVOVID(RavovidRaiser application, RavovidRaiser arithmetic,
                                            RavovidRaiser divideByZero, RavovidRaiser indexOutOfRange,
                                            RavovidRaiser invalidCast, RavovidRaiser invalidOperation, RavovidRaiser io,
                                            RavovidRaiser nullReference, RavovidRaiser outOfMemory,
                                            RavovidRaiser overflow, RavovidRaiser system)
{
    // Position is all that identifies a raiser from here on, so this order has to agree with the
    // one Boundary expects. Many of the parameters share one type, and the compiler won't notice
    // two that are swapped.
    const RavovidRaiser raisers[] = {application, arithmetic,       divideByZero, indexOutOfRange,
                                     invalidCast, invalidOperation, io,           nullReference,
                                     outOfMemory, overflow,         system};
    Boundary::RegisterRaisers(raisers);
}

void SWIGRegisterExceptionArgumentCallbacks_RAVOVID(RavovidArgumentRaiser argument, RavovidArgumentRaiser argumentNull,
                                                    RavovidArgumentRaiser argumentOutOfRange)
{
    // Kept apart from the others because these raisers have a different function type; again the
    // order carries the meaning.
    const RavovidArgumentRaiser raisers[] = {argument, argumentNull, argumentOutOfRange};
    Boundary::RegisterArgumentRaisers(raisers);
}

void SWIGRegisterStringCallback_RAVOVID(RavovidStringCreator creator)
{
    Boundary::RegisterStringCreator(creator);
}

std::int32_t Zelk_VosselSdkMajor_get()
{
    // Runs the body inside Guard under the entry's own name, as the other getters and the version
    // entries do.
    return Guard(__func__, [] { return SDK_MAJOR; });
}
std::int32_t Zelk_VosselSdkMinor_get()
{
    return Guard(__func__, [] { return SDK_MINOR; });
}
std::int32_t Zelk_VosselSdkRevision_get()
{
    return Guard(__func__, [] { return SDK_REVISION; });
}
std::int32_t Zelk_VosselSdkHotfix_get()
{
    return Guard(__func__, [] { return SDK_HOTFIX; });
}
std::int32_t Zelk_VosselSdkVersion_get()
{
    // Gives minor and revision two decimal digits each: 4 * 10000 + 12 * 100 + 3 = 41203. Numbers
    // compare in version order only while both stay below 100. The hotfix isn't included.
    return Guard(__func__, [] { return SDK_MAJOR * 10000 + SDK_MINOR * 100 + SDK_REVISION; });
}
void* Zelk_SdkVersion_get()
{
    // The cast to NativeObject* comes before the conversion to void* because the registry is keyed
    // by the address of that base. The record is static and never published, so Unpublish refuses
    // to give it up for deletion.
    return Guard(__func__, []() -> void* { return static_cast<NativeObject*>(&SdkVersion()); });
}
void* Zelk_EngineVersion_get()
{
    return Guard(__func__, []() -> void* { return static_cast<NativeObject*>(&EngineVersion()); });
}
void Zelk_RemoveSessionRefreshToken()
{
    Guard(__func__, [] { StoredLogin::Clear(); });
}

void* Zelk_new_Version()
{
    // Starts as an empty record owned by the caller, who ends it through the delete entry below.
    return Guard(__func__, [] { return ObjectRegistry::Publish(new VersionObject()); });
}
void Zelk_delete_Version(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<VersionObject>(self); });
}

// Generates a getter and a setter for one number. The setter writes that number alone; the text of
// the version is a separate field and isn't rebuilt.
#define RAVOVID_VERSION_NUMBER(Property, member)                                                                       \
    std::int32_t Zelk_Version_##Property##_get(void* self)                                                             \
    {                                                                                                                  \
        return Guard(__func__, [&] { return Version(self).member; });                                                  \
    }                                                                                                                  \
    void Zelk_Version_##Property##_set(void* self, std::int32_t value)                                                 \
    {                                                                                                                  \
        Guard(__func__, [&] { Version(self).member = value; });                                                        \
    }
RAVOVID_VERSION_NUMBER(Major, m_major)
RAVOVID_VERSION_NUMBER(Minor, m_minor)
RAVOVID_VERSION_NUMBER(Revision, m_revision)
RAVOVID_VERSION_NUMBER(Hotfix, m_hotfix)
#undef RAVOVID_VERSION_NUMBER

char* Zelk_Version_String_get(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(Version(self).m_string); });
}
void Zelk_Version_String_set(void* self, const char* value)
{
    // Replaces the text without parsing it, so the numbers stay as they were.
    Guard(__func__, [&] { Version(self).m_string = TextCodec::In(value, "value"); });
}
