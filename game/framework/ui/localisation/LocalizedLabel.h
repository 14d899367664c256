#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/Debug.h"
#include "framework/ui/localisation/Localizer.h"
#include "framework/utilities/TextForm.h"

namespace Vantu::UI
{

/// One named argument of a localised label.
struct LocalizedArgument
{
    std::string name;
    std::string value;
};

/// The shared body of the two localised labels over a text label Base: the label's text setter sets
/// the key, and the label shows the key's translation with its arguments inserted, again whenever
/// the key or the active table changes.
template <class Base>
class LocalizedLabel : public Base
{
public:
    /// The key.
    const std::string& GetKey() const { return m_key; }
    /// Sets the key: null-like (empty) clears key and text; the same key again does nothing.
    void SetText(std::string key) override
    {
        if (key.empty())
        {
            if (m_key.empty())
            {
                return;
            }
            m_key.clear();
            Base::SetText(std::string());
            return;
        }
        if (key == m_key)
        {
            return;
        }
        m_key = std::move(key);
        Localize();
    }
    /// Shows the key's translation with the arguments inserted.
    void Localize() { Base::SetText(GetLocalization().InsertArguments(GetArguments())); }
    /// The key's resolution in the active table.
    Localizer::LocaleParameters GetLocalization() const { return Localizer::GetLocalization(m_key); }
    /// The arguments by name in order; a duplicate name is logged and the first one kept.
    LocalizationArguments GetArguments() const
    {
        LocalizationArguments args;
        for (const LocalizedArgument& argument : m_arguments)
        {
            const bool duplicate =
                std::ranges::any_of(args, [&](const auto& entry) { return entry.first == argument.name; });
            if (duplicate)
            {
                Debug::LogWarning("Duplicate argument name: " + argument.name);
            }
            else
            {
                args.emplace_back(argument.name, argument.value);
            }
        }
        return args;
    }
    /// Sets the value of the first argument of that name; an unknown name is logged.
    template <typename T>
    void SetArgument(const std::string& name, const T& value)
    {
        auto found =
            std::ranges::find_if(m_arguments, [&](const LocalizedArgument& argument) { return argument.name == name; });
        if (found == m_arguments.end())
        {
            Debug::LogError("LocalizedText: Invalid argument name: " + name);
            return;
        }
        found->value = TextForm::Of(value);
        OnArgumentChanged();
    }
    /// Configures the arguments (before or after creation).
    void SetArguments(std::vector<LocalizedArgument> arguments) { m_arguments = std::move(arguments); }
    const std::vector<LocalizedArgument>& GetConfiguredArguments() const { return m_arguments; }

    void Awake() override
    {
        Localize();
        if (Localizer* localizer = Localizer::Instance())
        {
            m_localizer = localizer;
            m_listener = localizer->OnLocalizationChanged().AddListener([this] { Localize(); });
        }
        Base::Awake();
    }
    void OnDestroy() override
    {
        if (m_localizer != nullptr && Localizer::Instance() == m_localizer)
        {
            m_localizer->OnLocalizationChanged().RemoveListener(m_listener);
        }
        m_localizer = nullptr;
        Base::OnDestroy();
    }

protected:
    virtual void OnArgumentChanged() {}

private:
    std::string m_key;
    std::vector<LocalizedArgument> m_arguments;
    Localizer* m_localizer = nullptr;
    int m_listener = 0;
};

} // namespace Vantu::UI
