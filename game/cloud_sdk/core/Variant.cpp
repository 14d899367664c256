/*
 * Wraps one native tagged value and forwards building and reading it to the native entries. Each
 * value constructor picks its own native constructor and hands the new pointer to the Proxy base
 * as owned, together with the class name and the delete function. The readers pass Self() to the
 * native side and convert what comes back, so no second copy of the value is kept here.
 */
#include "cloud_sdk/core/Variant.h"

#include "cloud_sdk/core/NativeEntries.h"
#include "cloud_sdk/core/RAVOVID.h"

namespace Zelk
{
namespace
{
constexpr const char* CLASS_NAME = "Variant";

void DeleteVariant(void* cPtr)
{
    Native::Zelk_delete_Variant(cPtr);
}
} // namespace

Variant::Variant() : Proxy(Native::Zelk_new_Variant_0(), true, CLASS_NAME, &DeleteVariant) {}

// A string_view need not end in a null character, hence the std::string; that temporary lives
// until the native call has returned.
Variant::Variant(std::string_view value)
    : Proxy(Native::Zelk_new_Variant_1(std::string(value).c_str()), true, CLASS_NAME, &DeleteVariant)
{
    // By now the Proxy base is complete, so its destructor still runs if this throws.
    RAVOVID::SWIGPendingException::RaisePending();
}

Variant::Variant(bool value) : Proxy(Native::Zelk_new_Variant_2(value ? 1 : 0), true, CLASS_NAME, &DeleteVariant) {}

Variant::Variant(std::int32_t value) : Proxy(Native::Zelk_new_Variant_3(value), true, CLASS_NAME, &DeleteVariant) {}

Variant::Variant(std::int64_t value) : Proxy(Native::Zelk_new_Variant_4(value), true, CLASS_NAME, &DeleteVariant) {}

Variant::Variant(double value) : Proxy(Native::Zelk_new_Variant_5(value), true, CLASS_NAME, &DeleteVariant) {}

Variant::Variant(const Variant& other)
    : Proxy(Native::Zelk_new_Variant_6(getCPtr(&other)), true, CLASS_NAME, &DeleteVariant)
{
    RAVOVID::SWIGPendingException::RaisePending();
}

Variant::Variant(void* cPtr, bool cMemoryOwn) : Proxy(cPtr, cMemoryOwn, CLASS_NAME, &DeleteVariant) {}

Variant::VariantType Variant::GetVariantType() const
{
    return static_cast<VariantType>(Native::Zelk_Variant_GetVariantType(Self()));
}

std::string Variant::StringValue() const
{
    return RAVOVID::SWIGStringHelper::Take(Native::Zelk_Variant_StringValue(Self()));
}

std::int64_t Variant::IntValue() const
{
    return Native::Zelk_Variant_IntValue(Self());
}

double Variant::DoubleValue() const
{
    return Native::Zelk_Variant_DoubleValue(Self());
}

bool Variant::BoolValue() const
{
    return Native::Zelk_Variant_BoolValue(Self()) != 0;
}

} // namespace Zelk
