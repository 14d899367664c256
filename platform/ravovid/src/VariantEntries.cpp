/*
 * Flat functions through which a caller handles variants by opaque pointer. The creating functions
 * wrap a value in a VariantObject and publish it in ObjectRegistry; the readers look the pointer
 * up there again, and the delete function hands it back to the registry. Each body runs inside
 * Guard under the function's own name. Readers never convert between types.
 */
#include "Boundary.h"
#include "Codecs.h"
#include "Exports.h"
#include "Records.h"

namespace ravovid
{
namespace
{
// T decides which alternative m_value takes, so callers must pass exactly the type that the
// matching reader asks for.
template <class T>
void* NewVariant(T value)
{
    auto variant = std::make_unique<VariantObject>();
    variant->m_value = std::move(value);
    return ObjectRegistry::Publish(variant.release());
}

const VariantObject& Variant(void* self)
{
    return ObjectRegistry::Get<VariantObject>(self);
}

/// The value as T, or T's empty value when it holds another type.
template <class T>
T ValueAs(void* self)
{
    // Asking for the wrong type is no error: a variant holding the integer 5 reads as 0.0 through
    // DoubleValue and as empty text through StringValue.
    const auto& value = Variant(self).m_value;
    const T* held = std::get_if<T>(&value);
    return held == nullptr ? T() : *held;
}
} // namespace
} // namespace ravovid

using namespace ravovid;

void* Zelk_new_Variant_0()
{
    return Guard(__func__, [] { return NewVariant(std::monostate()); });
}
void* Zelk_new_Variant_1(const char* value)
{
    return Guard(__func__, [&] { return NewVariant(TextCodec::In(value, "value")); });
}
void* Zelk_new_Variant_2(std::int32_t value)
{
    // The comparison yields a real bool; passing the integer on would not store the type BoolValue
    // looks for.
    return Guard(__func__, [&] { return NewVariant(value != 0); });
}
void* Zelk_new_Variant_3(std::int32_t value)
{
    // Widened to 64 bits because IntValue reads only std::int64_t.
    return Guard(__func__, [&] { return NewVariant(static_cast<std::int64_t>(value)); });
}
void* Zelk_new_Variant_4(std::int64_t value)
{
    return Guard(__func__, [&] { return NewVariant(value); });
}
void* Zelk_new_Variant_5(double value)
{
    return Guard(__func__, [&] { return NewVariant(value); });
}
void* Zelk_new_Variant_6(void* other)
{
    return Guard(__func__, [&] {
        // The copy is published as an object of its own, with its own pointer to delete.
        return ObjectRegistry::Publish(new VariantObject(ObjectRegistry::Get<VariantObject>(other, "other")));
    });
}
void Zelk_delete_Variant(void* self)
{
    Guard(__func__, [&] { ObjectRegistry::Delete<VariantObject>(self); });
}
std::int32_t Zelk_Variant_GetVariantType(void* self)
{
    // The number is the position of the held type in m_value's list of alternatives, so reordering
    // that list changes what callers receive.
    return Guard(__func__, [&] { return static_cast<std::int32_t>(Variant(self).m_value.index()); });
}
char* Zelk_Variant_StringValue(void* self)
{
    return Guard(__func__, [&] { return Boundary::MakeText(ValueAs<std::string>(self)); });
}
std::int64_t Zelk_Variant_IntValue(void* self)
{
    return Guard(__func__, [&] { return ValueAs<std::int64_t>(self); });
}
double Zelk_Variant_DoubleValue(void* self)
{
    return Guard(__func__, [&] { return ValueAs<double>(self); });
}
std::int32_t Zelk_Variant_BoolValue(void* self)
{
    return Guard(__func__, [&] { return ValueAs<bool>(self) ? 1 : 0; });
}
