#include "StandInOutcomes.h"

#include "Behaviour.h"

namespace ravovid
{

nlohmann::json StandInOutcomes::Next(const std::string& operation)
{
    const std::string key = "outcomes." + operation;
    nlohmann::json scripted = Behaviour::Get(key);
    if (scripted.is_object())
    {
        return scripted;
    }
    if (!scripted.is_array() || scripted.empty())
    {
        return nlohmann::json::object();
    }
    nlohmann::json next = scripted.front();
    scripted.erase(scripted.begin());
    // The rest stays queued in-process, over the files, until the queue or a reset empties it.
    Behaviour::Override(key, std::move(scripted));
    return next.is_object() ? next : nlohmann::json::object();
}

} // namespace ravovid
