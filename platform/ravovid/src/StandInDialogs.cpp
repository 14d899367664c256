// The terms-of-service and erasure dialogs, answering as the behaviour says. Terms: "dialogs.tosStates"
// lists the state at initialisation and after each dismissal (the last one repeats); without it the
// terms are not accepted until the first show accepts them, remembered per account in "tos.json";
// "dialogs.tosError" (a TosDialog.ErrorCode) makes initialisation fail. Erasure: initialisation
// answers NotScheduledError unless "dialogs.erasureScheduled" is true, when it succeeds and a show
// is dismissed; "dialogs.erasureCompleted" is what GetErasureCompleted answers.

#include "Behaviour.h"
#include "Director.h"
#include "EntryMacros.h"
#include "Exports.h"
#include "LibraryLog.h"
#include "NativeError.h"
#include "SessionObject.h"
#include "SocialRecords.h"
#include "StateFolder.h"

namespace ravovid
{
namespace
{
// TosDialog.TosState and the ErrorCode values of both dialogs.
constexpr std::int32_t TOS_NOT_ACCEPTED = 1;
constexpr std::int32_t TOS_ACCEPTED = 2;
constexpr std::int32_t ERASURE_NOT_SCHEDULED = 1;
// A JSON object keyed by account id with true as the value, so every account that uses the same
// state folder shares this one file.
constexpr const char* TOS_FILE = "tos.json";

// A terms dialog driven by two calls. InitializeTos and ShowTos both ask NextTosState for a state,
// keep it in m_state and post it to their own callback slot, so the getter and the callback agree.
class TosDialogObject : public NativeObject
{
public:
    const char* ClassName() const override { return "TosDialog"; }

    // Shared ownership keeps the session alive as long as the dialog, because NextTosState reads
    // the account id from it on later calls.
    std::shared_ptr<SessionObject> m_identity;
    // The slots are addressed by position: 0 answers a successful initialisation, 1 a dismissal, 2
    // an error with code and text. Connect and each Post<N> rely on this order, so a reordering
    // has to change them together.
    Director<RavovidCodeCallback, RavovidCodeCallback, RavovidCodeTextCallback> m_director;
    std::string m_locale;
    std::string m_consentId = "tos";
    // How many answers the scripted states have given.
    std::size_t m_answers = 0;
    // Stays 0, neither of the two terms states, until an initialisation succeeds or a show runs.
    std::int32_t m_state = 0;
};

// Keeps no erasure state of its own: whether one is scheduled or completed is read from the
// behaviour at each call, so a changed setting shows without a new dialog.
class ErasureDialogObject : public NativeObject
{
public:
    const char* ClassName() const override { return "ErasureDialog"; }

    std::shared_ptr<SessionObject> m_identity;
    // The same slot order as the terms dialog, but slots 0 and 1 carry the cookie alone, since
    // this dialog has no state to report.
    Director<RavovidCookieCallback, RavovidCookieCallback, RavovidCodeTextCallback> m_director;
    std::string m_locale;
};

TosDialogObject& Tos(void* self)
{
    return Get<TosDialogObject>(self);
}
ErasureDialogObject& Erasure(void* self)
{
    return Get<ErasureDialogObject>(self);
}

// A missing file, a file that holds no object and an account without an entry all count as not
// accepted.
bool AcceptedBefore(const std::string& accountId)
{
    const std::optional<nlohmann::json> accepted = StateFolder::ReadState(TOS_FILE);
    // The object test has to come before value(), which throws on any other kind of JSON.
    return accepted && accepted->is_object() && accepted->value(accountId, false);
}

// Reads the whole file, adds one account and writes it back, so that other accounts keep their
// entries: {"a": true} becomes {"a": true, "b": true} when b accepts.
void RememberAccepted(const std::string& accountId)
{
    nlohmann::json accepted = StateFolder::ReadState(TOS_FILE).value_or(nlohmann::json::object());
    // Indexing by a text key throws on an array or a plain value, so content of that kind is
    // dropped for a fresh object.
    if (!accepted.is_object())
    {
        accepted = nlohmann::json::object();
    }
    accepted[accountId] = true;
    try
    {
        StateFolder::WriteState(TOS_FILE, accepted);
    }
    catch (const NativeError& error)
    {
        // Accepted for this run all the same; a folder that cannot keep it asks again at the next start.
        LibraryLog::Error(std::string("The terms acceptance cannot be kept: ") + error.what());
    }
}

/// The next state: the scripted one, or the remembered acceptance (which a show gives).
std::int32_t NextTosState(TosDialogObject& tos, bool shown)
{
    const nlohmann::json states = Behaviour::Get("dialogs.tosStates");
    // A scripted list takes over completely: while it has entries, tos.json is neither read nor
    // written. A missing setting, another type or an empty list falls through to the remembered
    // acceptance.
    if (states.is_array() && !states.empty())
    {
        // With states [1, 2] the first answer uses index 0, the second index 1, and the third
        // min(2, 1) = 1 again. The counter belongs to the dialog object, so a new dialog starts at
        // the first entry. The test for an empty list above keeps size() - 1 from wrapping around.
        const std::size_t at = std::min(tos.m_answers++, states.size() - 1);
        // An entry that is no integer answers 0 but still uses up its turn.
        return states[at].is_number_integer() ? states[at].get<std::int32_t>() : 0;
    }
    const std::string& account = tos.m_identity->m_accountId;
    if (shown)
    {
        // Accepted at the show whether or not the folder keeps it.
        RememberAccepted(account);
        return TOS_ACCEPTED;
    }
    return AcceptedBefore(account) ? TOS_ACCEPTED : TOS_NOT_ACCEPTED;
}

void InitializeTos(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    TosDialogObject& tos = Tos(self);
    const nlohmann::json error = Behaviour::Get("dialogs.tosError");
    // Tested before NextTosState runs, so a failed initialisation leaves m_state as it was and
    // uses up no scripted state.
    if (error.is_number_integer())
    {
        LibraryLog::Info("TosDialog: initialisation fails");
        tos.m_director.Post<2>(onError, error.get<std::int32_t>(), std::string("The terms could not be loaded."));
        return;
    }
    tos.m_state = NextTosState(tos, false);
    LibraryLog::Info("TosDialog: state " + std::to_string(tos.m_state));
    tos.m_director.Post<0>(onSuccess, tos.m_state);
}

// Needs no earlier initialisation and has no error path. With a scripted list it takes the next
// entry, so showing first consumes the entry an initialisation would have had.
void ShowTos(void* self, RavovidCookie onDismissed)
{
    TosDialogObject& tos = Tos(self);
    // Passing true makes the show itself the acceptance when nothing is scripted; InitializeTos
    // passes false and only looks the acceptance up.
    tos.m_state = NextTosState(tos, true);
    LibraryLog::Info("TosDialog: shown, dismissed with state " + std::to_string(tos.m_state));
    tos.m_director.Post<1>(onDismissed, tos.m_state);
}

// Exactly one of the two cookies is answered: the error one, with code and text, when nothing is
// scheduled, otherwise the success one.
void InitializeErasure(void* self, RavovidCookie onSuccess, RavovidCookie onError)
{
    ErasureDialogObject& erasure = Erasure(self);
    if (!Behaviour::Value("dialogs.erasureScheduled", false))
    {
        erasure.m_director.Post<2>(onError, ERASURE_NOT_SCHEDULED, std::string("No erasure is scheduled."));
        return;
    }
    erasure.m_director.Post<0>(onSuccess);
}

// Does not look at whether an erasure is scheduled; the dismissal is posted in either case.
void ShowErasure(void* self, RavovidCookie onDismissed)
{
    LibraryLog::Info("ErasureDialog: shown and dismissed");
    Erasure(self).m_director.Post<1>(onDismissed);
}

// Builds either dialog. The unique_ptr owns the object until release() hands it to the registry,
// so an exception from the identity or the text conversion frees it and publishes nothing. A null
// locale is kept as an empty text.
template <class Dialog>
void* NewDialog(void* identity, const char* locale)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->m_identity = IdentityOf(identity);
    dialog->m_locale = locale != nullptr ? TextCodec::In(locale, "locale") : std::string();
    return ObjectRegistry::Publish(dialog.release());
}

// The consent is resolved before the dialog is made, so a lookup that throws leaves no published
// dialog behind. A null consent falls back to "tos", the identifier that TosConsentIdentifier also
// answers.
void* NewTosForConsent(void* identity, void* consent)
{
    const std::string consentId =
        consent != nullptr ? ObjectRegistry::Get<ConsentObject>(consent, "tosConsent").m_id : std::string("tos");
    void* tos = NewDialog<TosDialogObject>(identity, nullptr);
    Tos(tos).m_consentId = consentId;
    return tos;
}
} // namespace
} // namespace ravovid

using namespace ravovid;

// The numbered entry points are constructor overloads: 0 takes a locale, 1 the identity alone, and
// 2 a consent, which exists for the terms dialog only. The connect functions pass their callbacks
// in slot order. GetErasureCompleted looks up its handle through the comma operator before it
// reads the behaviour, although the answer does not depend on the dialog.
RAVOVID_FORWARD(void*, Zelk_new_TosDialog_0, (void* identity, const char* locale),
                NewDialog<TosDialogObject>(identity, TextCodec::In(locale, "locale").c_str()))
RAVOVID_FORWARD(void*, Zelk_new_TosDialog_1, (void* identity), NewDialog<TosDialogObject>(identity, nullptr))
RAVOVID_FORWARD(void*, Zelk_new_TosDialog_2, (void* identity, void* consent), NewTosForConsent(identity, consent))
RAVOVID_FORWARD(void, Zelk_delete_TosDialog, (void* self), ObjectRegistry::Delete<TosDialogObject>(self))
RAVOVID_FORWARD(void, Zelk_TosDialog_director_connect,
                (void* self, RavovidCodeCallback onInit, RavovidCodeCallback onDismissed,
                 RavovidCodeTextCallback onError),
                Tos(self).m_director.Connect(onInit, onDismissed, onError))
RAVOVID_FORWARD(void, Zelk_TosDialog_Initialize, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                InitializeTos(self, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_TosDialog_Show, (void* self, RavovidCookie onDismissed), ShowTos(self, onDismissed))
RAVOVID_FORWARD(std::int32_t, Zelk_TosDialog_GetTosState, (void* self), Tos(self).m_state)
RAVOVID_FORWARD(char*, Zelk_TosDialog_TosConsentIdentifier, (), Boundary::MakeText("tos"))
RAVOVID_FORWARD(std::int32_t, Zelk_TosDialog_IsSupported, (), 1)

RAVOVID_FORWARD(void*, Zelk_new_ErasureDialog_0, (void* identity, const char* locale),
                NewDialog<ErasureDialogObject>(identity, TextCodec::In(locale, "locale").c_str()))
RAVOVID_FORWARD(void*, Zelk_new_ErasureDialog_1, (void* identity), NewDialog<ErasureDialogObject>(identity, nullptr))
RAVOVID_FORWARD(void, Zelk_delete_ErasureDialog, (void* self), ObjectRegistry::Delete<ErasureDialogObject>(self))
RAVOVID_FORWARD(void, Zelk_ErasureDialog_director_connect,
                (void* self, RavovidCookieCallback onInit, RavovidCookieCallback onDismissed,
                 RavovidCodeTextCallback onError),
                Erasure(self).m_director.Connect(onInit, onDismissed, onError))
RAVOVID_FORWARD(void, Zelk_ErasureDialog_Initialize, (void* self, RavovidCookie onSuccess, RavovidCookie onError),
                InitializeErasure(self, onSuccess, onError))
RAVOVID_FORWARD(void, Zelk_ErasureDialog_Show, (void* self, RavovidCookie onDismissed), ShowErasure(self, onDismissed))
RAVOVID_FORWARD(std::int32_t, Zelk_ErasureDialog_GetErasureCompleted, (void* self),
                (Erasure(self), Behaviour::Value("dialogs.erasureCompleted", false) ? 1 : 0))
RAVOVID_FORWARD(std::int32_t, Zelk_ErasureDialog_IsSupported, (), 1)
