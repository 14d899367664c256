/*
 * Reads and writes the fields of one native asset metadata record. The text fields go through
 * RecordText, which is given the matching native getter or setter, while the size is passed
 * directly as a number. Copying and comparing are built on these same accessors, so a new field
 * has to be added to both by hand.
 */
#include "cloud_sdk/social/AssetsInfo.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"
#include "cloud_sdk/social/RecordText.h"

namespace Zelk
{
namespace
{
void DeleteInfo(void* cPtr)
{
    Native::Zelk_delete_Assets_Info(cPtr);
}
} // namespace

AssetsInfo::AssetsInfo() : Proxy(Native::Zelk_new_Assets_Info(), true, CLASS_NAME, &DeleteInfo) {}

// Delegating to the default constructor completes the object first, so if an accessor throws
// halfway, the destructor still runs for the new record.
AssetsInfo::AssetsInfo(const AssetsInfo& other) : AssetsInfo()
{
    SetName(other.GetName());
    SetHash(other.GetHash());
    SetCdnUrl(other.GetCdnUrl());
    SetSize(other.GetSize());
}

AssetsInfo::AssetsInfo(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteInfo) {}

std::string AssetsInfo::GetName() const
{
    return RecordText::Get(Native::Zelk_Assets_Info_Name_get, Self());
}

void AssetsInfo::SetName(const std::string& value)
{
    RecordText::Set(Native::Zelk_Assets_Info_Name_set, Self(), value);
}

std::string AssetsInfo::GetHash() const
{
    return RecordText::Get(Native::Zelk_Assets_Info_Hash_get, Self());
}

void AssetsInfo::SetHash(const std::string& value)
{
    RecordText::Set(Native::Zelk_Assets_Info_Hash_set, Self(), value);
}

std::string AssetsInfo::GetCdnUrl() const
{
    return RecordText::Get(Native::Zelk_Assets_Info_CdnUrl_get, Self());
}

void AssetsInfo::SetCdnUrl(const std::string& value)
{
    RecordText::Set(Native::Zelk_Assets_Info_CdnUrl_set, Self(), value);
}

std::int64_t AssetsInfo::GetSize() const
{
    return Native::Zelk_Assets_Info_Size_get(Self());
}

void AssetsInfo::SetSize(std::int64_t value)
{
    Native::Zelk_Assets_Info_Size_set(Self(), value);
}

std::string AssetsInfo::ToString() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Assets_Info_ToString(Self()));
}

bool AssetsInfo::operator==(const AssetsInfo& other) const
{
    // Compares contents, not native pointers. It stops at the first difference: differing names
    // cost two reads, equal records all eight.
    return GetName() == other.GetName() && GetHash() == other.GetHash() && GetCdnUrl() == other.GetCdnUrl() &&
           GetSize() == other.GetSize();
}

} // namespace Zelk
