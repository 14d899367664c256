/*
 * Turns a gift's JSON text into an item bundle, and holds gifts until their player's record is at
 * hand. Read works on its text alone, while the queue's methods share the list and the id counter
 * under one mutex. A gift enters through Push, which numbers it if it has no id, and leaves in
 * DeliverTo, which copies its bundle into the record before erasing it.
 */
#include "GiftQueue.h"

#include <algorithm>

#include "BoundedJson.h"

namespace gameserver
{

std::optional<Gift> Gift::Read(std::string_view text, std::string* error)
{
    const nlohmann::json json = BoundedJson::Parse(text);
    // Writes through `error` without a null check, so the caller must pass a string; an accepted
    // gift leaves it untouched.
    const auto fail = [error](const char* reason) {
        *error = reason;
        return std::optional<Gift>();
    };
    if (!json.is_object())
    {
        return fail("a gift is a JSON object");
    }
    Gift gift;
    gift.bundle.source = "Gift";
    const auto account = json.find("account");
    const auto id = json.find("id");
    const auto message = json.find("message");
    const auto items = json.find("items");
    if ((account != json.end() && !account->is_string()) || (id != json.end() && !id->is_string()))
    {
        return fail("\"account\" and \"id\" are texts");
    }
    if (account != json.end())
    {
        gift.accountId = account->get<std::string>();
    }
    if (id != json.end())
    {
        gift.bundle.id = id->get<std::string>();
    }
    if (message != json.end())
    {
        if (!message->is_string() && !message->is_object())
        {
            return fail("\"message\" is a text or an object");
        }
        gift.bundle.message = message->is_string() ? message->get<std::string>() : message->dump();
    }
    if (items == json.end() || !items->is_array())
    {
        return fail("\"items\" is an array");
    }
    for (const nlohmann::json& item : *items)
    {
        // An item that is no object gets the end iterator for all three fields, so the check below
        // refuses it without a lookup.
        const auto type = item.is_object() ? item.find("type") : item.end();
        const auto name = item.is_object() ? item.find("id") : item.end();
        const auto amount = item.is_object() ? item.find("amount") : item.end();
        // 0 stands for anything that is no 32-bit integer, and is refused with the rest.
        const std::int32_t count = amount != item.end() ? BoundedJson::Int32(*amount).value_or(0) : 0;
        if (type == item.end() || !type->is_string() || name == item.end() || !name->is_string() || count < 1)
        {
            return fail("every item is {\"type\", \"id\", \"amount\"} with a positive amount");
        }
        gift.bundle.items.push_back({type->get<std::string>(), name->get<std::string>(), count});
    }
    return gift;
}

void GiftQueue::Push(Gift gift)
{
    const std::lock_guard lock(m_mutex);
    if (gift.bundle.id.empty())
    {
        // After SetFirstNumber(500), two gifts without ids become "gift-500" and "gift-501".
        gift.bundle.id = "gift-" + std::to_string(m_next++);
    }
    m_gifts.push_back(std::move(gift));
}

void GiftQueue::DeliverTo(PlayerRecord& record)
{
    const std::lock_guard lock(m_mutex);
    const auto isFor = [&](const Gift& gift) { return gift.accountId.empty() || gift.accountId == record.accountId; };
    for (Gift& gift : m_gifts)
    {
        // Looks at the record as it grows in this loop, so two queued gifts with one id add a
        // single bundle.
        const bool held = std::any_of(record.bundles.begin(), record.bundles.end(),
                                      [&](const ItemBundle& bundle) { return bundle.id == gift.bundle.id; });
        if (isFor(gift) && !held)
        {
            record.bundles.push_back(gift.bundle);
        }
    }
    // The same test as in the loop decides what goes, so a gift skipped as already held is erased
    // too.
    m_gifts.erase(std::remove_if(m_gifts.begin(), m_gifts.end(), isFor), m_gifts.end());
}

std::size_t GiftQueue::Size()
{
    const std::lock_guard lock(m_mutex);
    return m_gifts.size();
}

void GiftQueue::SetFirstNumber(std::int64_t firstNumber)
{
    const std::lock_guard lock(m_mutex);
    m_next = firstNumber;
}

} // namespace gameserver
