// The entries of the native cloud library, one line each: RAVOVID_ENTRY(name, result, parameters...).
// Both sides expand this table: the binding into its lazily resolved entry list, the library into its
// exported declarations, so that a name or a signature cannot differ between the two. Define
// RAVOVID_ENTRY before including; the header undefines it and its helpers at the end.
//
// Grows with each service: add its entries here (constructors with their overload index from 0,
// "director_connect" with one callback pointer per kind, in registration order).

#include "ravovid/RavovidTypes.h"

#ifndef RAVOVID_ENTRY
#error "Define RAVOVID_ENTRY(name, result, ...) before including RavovidEntries.h"
#endif

// A native map: new (empty, copy), delete, size, empty, Clear, the item operations and the key iterator.
#define RAVOVID_MAP_ENTRIES(Class, KeyArg, KeyResult, ValueArg, ValueResult)                                           \
    RAVOVID_ENTRY(Zelk_new_##Class##_0, void*, void)                                                                   \
    RAVOVID_ENTRY(Zelk_new_##Class##_1, void*, void*)                                                                  \
    RAVOVID_ENTRY(Zelk_delete_##Class, void, void*)                                                                    \
    RAVOVID_ENTRY(Zelk_##Class##_size, std::uint32_t, void*)                                                           \
    RAVOVID_ENTRY(Zelk_##Class##_empty, std::int32_t, void*)                                                           \
    RAVOVID_ENTRY(Zelk_##Class##_Clear, void, void*)                                                                   \
    RAVOVID_ENTRY(Zelk_##Class##_getitem, ValueResult, void*, KeyArg)                                                  \
    RAVOVID_ENTRY(Zelk_##Class##_setitem, void, void*, KeyArg, ValueArg)                                               \
    RAVOVID_ENTRY(Zelk_##Class##_ContainsKey, std::int32_t, void*, KeyArg)                                             \
    RAVOVID_ENTRY(Zelk_##Class##_Add, void, void*, KeyArg, ValueArg)                                                   \
    RAVOVID_ENTRY(Zelk_##Class##_Remove, std::int32_t, void*, KeyArg)                                                  \
    RAVOVID_ENTRY(Zelk_##Class##_create_iterator_begin, void*, void*)                                                  \
    RAVOVID_ENTRY(Zelk_##Class##_get_next_key, KeyResult, void*, void*)                                                \
    RAVOVID_ENTRY(Zelk_##Class##_destroy_iterator, void, void*, void*)

// A native list: new (empty, copy, capacity), delete, and the positional and range operations.
#define RAVOVID_LIST_ENTRIES(Class, ElementArg, ElementResult)                                                         \
    RAVOVID_ENTRY(Zelk_new_##Class##_0, void*, void)                                                                   \
    RAVOVID_ENTRY(Zelk_new_##Class##_1, void*, void*)                                                                  \
    RAVOVID_ENTRY(Zelk_new_##Class##_2, void*, std::int32_t)                                                           \
    RAVOVID_ENTRY(Zelk_delete_##Class, void, void*)                                                                    \
    RAVOVID_ENTRY(Zelk_##Class##_size, std::uint32_t, void*)                                                           \
    RAVOVID_ENTRY(Zelk_##Class##_capacity, std::uint32_t, void*)                                                       \
    RAVOVID_ENTRY(Zelk_##Class##_reserve, void, void*, std::uint32_t)                                                  \
    RAVOVID_ENTRY(Zelk_##Class##_getitem, ElementResult, void*, std::int32_t)                                          \
    RAVOVID_ENTRY(Zelk_##Class##_getitemcopy, ElementResult, void*, std::int32_t)                                      \
    RAVOVID_ENTRY(Zelk_##Class##_setitem, void, void*, std::int32_t, ElementArg)                                       \
    RAVOVID_ENTRY(Zelk_##Class##_Add, void, void*, ElementArg)                                                         \
    RAVOVID_ENTRY(Zelk_##Class##_AddRange, void, void*, void*)                                                         \
    RAVOVID_ENTRY(Zelk_##Class##_GetRange, void*, void*, std::int32_t, std::int32_t)                                   \
    RAVOVID_ENTRY(Zelk_##Class##_Insert, void, void*, std::int32_t, ElementArg)                                        \
    RAVOVID_ENTRY(Zelk_##Class##_InsertRange, void, void*, std::int32_t, void*)                                        \
    RAVOVID_ENTRY(Zelk_##Class##_RemoveAt, void, void*, std::int32_t)                                                  \
    RAVOVID_ENTRY(Zelk_##Class##_RemoveRange, void, void*, std::int32_t, std::int32_t)                                 \
    RAVOVID_ENTRY(Zelk_##Class##_Repeat, void*, ElementArg, std::int32_t)                                              \
    RAVOVID_ENTRY(Zelk_##Class##_Reverse_0, void, void*)                                                               \
    RAVOVID_ENTRY(Zelk_##Class##_Reverse_1, void, void*, std::int32_t, std::int32_t)                                   \
    RAVOVID_ENTRY(Zelk_##Class##_SetRange, void, void*, std::int32_t, void*)                                           \
    RAVOVID_ENTRY(Zelk_##Class##_Clear, void, void*)

// The search operations of the lists of plain values.
#define RAVOVID_LIST_SEARCH_ENTRIES(Class, ElementArg)                                                                 \
    RAVOVID_ENTRY(Zelk_##Class##_Contains, std::int32_t, void*, ElementArg)                                            \
    RAVOVID_ENTRY(Zelk_##Class##_IndexOf, std::int32_t, void*, ElementArg)                                             \
    RAVOVID_ENTRY(Zelk_##Class##_LastIndexOf, std::int32_t, void*, ElementArg)                                         \
    RAVOVID_ENTRY(Zelk_##Class##_Remove, std::int32_t, void*, ElementArg)

// Registration of the raisers and of the string-creation entry.
RAVOVID_ENTRY(SWIGRegisterExceptionCallbacks_RAVOVID, void, RavovidRaiser, RavovidRaiser, RavovidRaiser, RavovidRaiser,
              RavovidRaiser, RavovidRaiser, RavovidRaiser, RavovidRaiser, RavovidRaiser, RavovidRaiser, RavovidRaiser)
RAVOVID_ENTRY(SWIGRegisterExceptionArgumentCallbacks_RAVOVID, void, RavovidArgumentRaiser, RavovidArgumentRaiser,
              RavovidArgumentRaiser)
RAVOVID_ENTRY(SWIGRegisterStringCallback_RAVOVID, void, RavovidStringCreator)

// Module values.
RAVOVID_ENTRY(Zelk_VosselSdkMajor_get, std::int32_t, void)
RAVOVID_ENTRY(Zelk_VosselSdkMinor_get, std::int32_t, void)
RAVOVID_ENTRY(Zelk_VosselSdkRevision_get, std::int32_t, void)
RAVOVID_ENTRY(Zelk_VosselSdkHotfix_get, std::int32_t, void)
RAVOVID_ENTRY(Zelk_VosselSdkVersion_get, std::int32_t, void)
RAVOVID_ENTRY(Zelk_SdkVersion_get, void*, void)
RAVOVID_ENTRY(Zelk_EngineVersion_get, void*, void)
RAVOVID_ENTRY(Zelk_RemoveSessionRefreshToken, void, void)

// Version
RAVOVID_ENTRY(Zelk_new_Version, void*, void)
RAVOVID_ENTRY(Zelk_delete_Version, void, void*)
RAVOVID_ENTRY(Zelk_Version_Major_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Version_Major_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Version_Minor_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Version_Minor_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Version_Revision_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Version_Revision_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Version_Hotfix_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Version_Hotfix_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Version_String_get, char*, void*)
RAVOVID_ENTRY(Zelk_Version_String_set, void, void*, const char*)

// Application
RAVOVID_ENTRY(Zelk_Application_Initialize_0, void, const char*, const char*)
RAVOVID_ENTRY(Zelk_Application_Initialize_1, void, const char*)
RAVOVID_ENTRY(Zelk_Application_Initialize_2, void, void)
RAVOVID_ENTRY(Zelk_Application_Update, void, void)
RAVOVID_ENTRY(Zelk_Application_Suspend, void, void)
RAVOVID_ENTRY(Zelk_Application_Activate, void, void)
RAVOVID_ENTRY(Zelk_Application_Destroy, void, void)
RAVOVID_ENTRY(Zelk_Application_SetRequestTimeout, void, std::int32_t)
RAVOVID_ENTRY(Zelk_Application_ServerProduction_get, char*, void)
RAVOVID_ENTRY(Zelk_Application_ServerStaging_get, char*, void)
RAVOVID_ENTRY(Zelk_Application_ServerDevelopment_get, char*, void)
RAVOVID_ENTRY(Zelk_Application_SetLogger, void, RavovidLogCallback)

// Variant
RAVOVID_ENTRY(Zelk_new_Variant_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Variant_1, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Variant_2, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Variant_3, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Variant_4, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_new_Variant_5, void*, double)
RAVOVID_ENTRY(Zelk_new_Variant_6, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Variant, void, void*)
RAVOVID_ENTRY(Zelk_Variant_GetVariantType, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Variant_StringValue, char*, void*)
RAVOVID_ENTRY(Zelk_Variant_IntValue, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Variant_DoubleValue, double, void*)
RAVOVID_ENTRY(Zelk_Variant_BoolValue, std::int32_t, void*)

// Identity
// Session parameters: one get and set per text property.
#define RAVOVID_SESSION_PARAMETER_ENTRIES(Property)                                                                    \
    RAVOVID_ENTRY(Zelk_IdentitySessionParameters_##Property##_get, char*, void*)                                       \
    RAVOVID_ENTRY(Zelk_IdentitySessionParameters_##Property##_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_new_IdentitySessionParameters, void*, void)
RAVOVID_ENTRY(Zelk_delete_IdentitySessionParameters, void, void*)
RAVOVID_SESSION_PARAMETER_ENTRIES(ServerUrl)
RAVOVID_SESSION_PARAMETER_ENTRIES(ClientId)
RAVOVID_SESSION_PARAMETER_ENTRIES(ClientVersion)
RAVOVID_SESSION_PARAMETER_ENTRIES(ClientSecret)
RAVOVID_SESSION_PARAMETER_ENTRIES(Locale)
RAVOVID_SESSION_PARAMETER_ENTRIES(DistributionChannel)
RAVOVID_SESSION_PARAMETER_ENTRIES(Definition)
RAVOVID_SESSION_PARAMETER_ENTRIES(BuildId)
#undef RAVOVID_SESSION_PARAMETER_ENTRIES

// Login credentials and their builders.
RAVOVID_ENTRY(Zelk_new_NetworkCredentials_0, void*, std::int32_t, const char*)
RAVOVID_ENTRY(Zelk_new_NetworkCredentials_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_NetworkCredentials, void, void*)
RAVOVID_ENTRY(Zelk_NetworkCredentials_GetNetworkProvider, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_NetworkCredentials_GetNetworkName, char*, void*)
RAVOVID_ENTRY(Zelk_NetworkCredentials_GetCredentials, char*, void*)
RAVOVID_ENTRY(Zelk_FacebookNetworkCredentialsBuilder_Create, void*, const char*)
RAVOVID_ENTRY(Zelk_delete_FacebookNetworkCredentialsBuilder, void, void*)
RAVOVID_ENTRY(Zelk_DummyNetworkCredentialsBuilder_Create, void*, const char*)
RAVOVID_ENTRY(Zelk_delete_DummyNetworkCredentialsBuilder, void, void*)
RAVOVID_ENTRY(Zelk_VantuAccountNetworkCredentialsBuilder_Create, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_delete_VantuAccountNetworkCredentialsBuilder, void, void*)
RAVOVID_ENTRY(Zelk_GoogleNetworkCredentialsBuilder_Create_0, void*, const char*, const char*, const char*, const char*)
RAVOVID_ENTRY(Zelk_GoogleNetworkCredentialsBuilder_Create_1, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_delete_GoogleNetworkCredentialsBuilder, void, void*)
RAVOVID_ENTRY(Zelk_GameCenterNetworkCredentialsBuilder_Create, void*, const char*, const char*, const char*,
              const char*, const char*, std::uint64_t)
RAVOVID_ENTRY(Zelk_new_GameCenterNetworkCredentialsBuilder, void*, void)
RAVOVID_ENTRY(Zelk_delete_GameCenterNetworkCredentialsBuilder, void, void*)
RAVOVID_ENTRY(Zelk_GameCenterNetworkCredentialsBuilder_director_connect, void, void*, RavovidObjectCallback,
              RavovidTextCallback)
RAVOVID_ENTRY(Zelk_GameCenterNetworkCredentialsBuilder_Authenticate, void, void*, RavovidCookie, RavovidCookie)

// Access token
RAVOVID_ENTRY(Zelk_new_AccessToken_0, void*, const char*, std::int64_t)
RAVOVID_ENTRY(Zelk_new_AccessToken_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_AccessToken, void, void*)
RAVOVID_ENTRY(Zelk_AccessToken_GetToken, char*, void*)
RAVOVID_ENTRY(Zelk_AccessToken_IsExpired, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_AccessToken_ExpiresInMillis, std::int64_t, void*)

// Shared pointers of the session: each holder is a new object that its free entry deletes.
RAVOVID_ENTRY(Zelk_SwigTools_MakeSessionSharedPtr, void*, void*)
RAVOVID_ENTRY(Zelk_SwigTools_CopySessionSharedPtr, void*, void*)
RAVOVID_ENTRY(Zelk_SwigTools_DowncastSessionSharedPtr, void*, void*)
RAVOVID_ENTRY(Zelk_SwigTools_GetSessionPtr, void*, void*)
RAVOVID_ENTRY(Zelk_SwigTools_MakeIdentitySharedPtr, void*, void*)
RAVOVID_ENTRY(Zelk_SwigTools_GetIdentitySessionBasePtr, void*, void*)
RAVOVID_ENTRY(Zelk_SwigTools_FreeSessionSharedPtr, void, void*)
RAVOVID_ENTRY(Zelk_SwigTools_FreeIdentitySharedPtr, void, void*)

// IdentitySessionBase
RAVOVID_ENTRY(Zelk_IdentitySessionBase_GetAccountId, char*, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_GetSharedAccountId, char*, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_GetAccessTokenString, char*, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_GetParams, void*, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_SetProfileField, void, void*, const char*, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_SetProfileFields, void, void*, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_ClearProfileFields, void, void*)
RAVOVID_ENTRY(Zelk_IdentitySessionBase_GetProfileFieldsAsJson, char*, void*)

// Session: failure, find-players success, new-session success, access-token update, attached-token request.
RAVOVID_ENTRY(Zelk_new_Session, void*, void*)
RAVOVID_ENTRY(Zelk_Session_director_connect, void, void*, RavovidCodeCallback, RavovidObjectCallback,
              RavovidCookieCallback, RavovidObjectCallback, RavovidTextRequestCallback)
RAVOVID_ENTRY(Zelk_Session_RegisterPlayer, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_Login, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_Restore_0, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_Restore_1, void, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_Attach, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_HasRestorableSession, std::int32_t, void)
RAVOVID_ENTRY(Zelk_Session_GetCurrentPlayer, void*, void*)
RAVOVID_ENTRY(Zelk_Session_FindPlayers, void, void*, std::int32_t, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_GetRefreshToken, char*, void*)
RAVOVID_ENTRY(Zelk_Session_GetAccessToken, void*, void*)
RAVOVID_ENTRY(Zelk_Session_UpdateAccessToken_0, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Session_UpdateAccessToken_1, void, void*)
RAVOVID_ENTRY(Zelk_Session_GetEncodedAppEnv, char*, void*)
RAVOVID_ENTRY(Zelk_Session_GetEnvironment, char*, void*)
RAVOVID_ENTRY(Zelk_Session_GetSessionId, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Session_GetAccountId, char*, void*)
RAVOVID_ENTRY(Zelk_Session_GetSharedAccountId, char*, void*)
RAVOVID_ENTRY(Zelk_Session_GetAccessTokenString, char*, void*)
RAVOVID_ENTRY(Zelk_Session_GetParams, void*, void*)

// Player: failure, success.
RAVOVID_ENTRY(Zelk_new_Player_0, void*, void*)
RAVOVID_ENTRY(Zelk_new_Player_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Player, void, void*)
RAVOVID_ENTRY(Zelk_Player_director_connect, void, void*, RavovidCodeCallback, RavovidCookieCallback)
RAVOVID_ENTRY(Zelk_Player_AddNetwork, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Player_RemoveNetwork, void, void*, std::int32_t, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Player_SetData, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Player_GetPlayerId, char*, void*)
RAVOVID_ENTRY(Zelk_Player_GetCustomerId, char*, void*)
RAVOVID_ENTRY(Zelk_Player_IsMigrated, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Player_GetNetworks, void*, void*)
RAVOVID_ENTRY(Zelk_Player_GetData, void*, void*)

// PlayerData
RAVOVID_ENTRY(Zelk_new_PlayerData_0, void*, void)
RAVOVID_ENTRY(Zelk_new_PlayerData_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_PlayerData, void, void*)
RAVOVID_ENTRY(Zelk_PlayerData_GetPublic, void*, void*)
RAVOVID_ENTRY(Zelk_PlayerData_GetPrivate, void*, void*)
RAVOVID_ENTRY(Zelk_PlayerData_SetPublic_0, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_PlayerData_SetPrivate_0, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_PlayerData_SetPublic_1, std::int32_t, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_PlayerData_SetPrivate_1, std::int32_t, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_PlayerData_SetBirthday, void, void*, const char*)
RAVOVID_ENTRY(Zelk_PlayerData_SetBirthdayFromAge, void, void*, std::uint32_t)
RAVOVID_ENTRY(Zelk_PlayerData_GetBirthday, char*, void*)
RAVOVID_ENTRY(Zelk_PlayerData_SetGender, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_PlayerData_GetGender, std::int32_t, void*)

// OtherPlayer, OtherPlayerData
RAVOVID_ENTRY(Zelk_new_OtherPlayer_0, void*, void)
RAVOVID_ENTRY(Zelk_new_OtherPlayer_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_OtherPlayer, void, void*)
RAVOVID_ENTRY(Zelk_OtherPlayer_GetPlayerId, char*, void*)
RAVOVID_ENTRY(Zelk_OtherPlayer_GetData, void*, void*)
RAVOVID_ENTRY(Zelk_OtherPlayer_GetNetworks, void*, void*)
RAVOVID_ENTRY(Zelk_new_OtherPlayerData_0, void*, void*)
RAVOVID_ENTRY(Zelk_new_OtherPlayerData_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_OtherPlayerData, void, void*)
RAVOVID_ENTRY(Zelk_OtherPlayerData_GetPublic, void*, void*)

// AppConfiguration: success, error.
RAVOVID_ENTRY(Zelk_new_AppConfiguration, void*, void*)
RAVOVID_ENTRY(Zelk_delete_AppConfiguration, void, void*)
RAVOVID_ENTRY(Zelk_AppConfiguration_director_connect, void, void*, RavovidTextCallback, RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_AppConfiguration_Fetch, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_AppConfiguration_GetSignature, char*, void*)

// NetworkTime: sync success, sync error.
RAVOVID_ENTRY(Zelk_new_NetworkTime, void*, void*)
RAVOVID_ENTRY(Zelk_delete_NetworkTime, void, void*)
RAVOVID_ENTRY(Zelk_NetworkTime_director_connect, void, void*, RavovidTimeCallback, RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_NetworkTime_Sync, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_NetworkTime_GetTime, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_NetworkTime_IsSync, std::int32_t, void*)

// IdentityToSessionMigration: failure, user exists, success, success with ids.
RAVOVID_ENTRY(Zelk_new_IdentityToSessionMigration, void*, void*)
RAVOVID_ENTRY(Zelk_delete_IdentityToSessionMigration, void, void*)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_director_connect, void, void*, RavovidCodeCallback, RavovidCodeCallback,
              RavovidObjectCallback, RavovidObjectPairCallback)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_HasMigratableIdentity, std::int32_t, void)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_RestoreMigratableIdentity_0, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_RestoreMigratableIdentity_1, void, void*, void*, RavovidCookie,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_LoginMigratableIdentity_0, void, void*, void*, RavovidCookie,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_LoginMigratableIdentity_1, void, void*, void*, void*, RavovidCookie,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_IdentityToSessionMigration_IsExistingIdentityUser, void, void*, void*, RavovidCookie, RavovidCookie)

// Social: analytics, assets, dialogs, consents
#include "ravovid/RavovidSocialTypes.h"

// Analytics and the privacy page.
RAVOVID_ENTRY(Zelk_new_Analytics, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Analytics, void, void*)
RAVOVID_ENTRY(Zelk_Analytics_Log_0, void, void*, const char*, void*)
RAVOVID_ENTRY(Zelk_Analytics_Log_1, void, void*, const char*)
RAVOVID_ENTRY(Zelk_PrivacyWeb_Open_0, void, void*, const char*)
RAVOVID_ENTRY(Zelk_PrivacyWeb_Open_1, void, void*, const char*, void*)
RAVOVID_ENTRY(Zelk_PrivacyWeb_OpenCustom_0, void, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_PrivacyWeb_OpenCustom_1, void, void*, const char*, const char*, void*)

// Assets.Info and the metadata map.
RAVOVID_ENTRY(Zelk_new_Assets_Info, void*, void)
RAVOVID_ENTRY(Zelk_delete_Assets_Info, void, void*)
RAVOVID_ENTRY(Zelk_Assets_Info_Name_get, char*, void*)
RAVOVID_ENTRY(Zelk_Assets_Info_Name_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Assets_Info_Hash_get, char*, void*)
RAVOVID_ENTRY(Zelk_Assets_Info_Hash_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Assets_Info_CdnUrl_get, char*, void*)
RAVOVID_ENTRY(Zelk_Assets_Info_CdnUrl_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Assets_Info_Size_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Assets_Info_Size_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Assets_Info_ToString, char*, void*)
RAVOVID_MAP_ENTRIES(AssetsInfoDict, const char*, char*, void*, void*)

// Assets: removal failed, progress, metadata success, success, error, removal complete.
RAVOVID_ENTRY(Zelk_new_Assets_0, void*, void*)
RAVOVID_ENTRY(Zelk_new_Assets_1, void*, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_delete_Assets, void, void*)
RAVOVID_ENTRY(Zelk_Assets_director_connect, void, void*, RavovidCodeTextCallback, RavovidAssetsProgressCallback,
              RavovidObjectCallback, RavovidObjectCallback, RavovidAssetsErrorCallback, RavovidObjectCallback)
RAVOVID_ENTRY(Zelk_Assets_Get, char*, void*, const char*)
RAVOVID_ENTRY(Zelk_Assets_GetChecksum, char*, void*, const char*)
RAVOVID_ENTRY(Zelk_Assets_Load_0, void, void*, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_Load_1, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_Load_2, void, void*, void*, std::int32_t, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_Load_3, void, void*, void*, std::int32_t, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_LoadMetadata_0, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_LoadMetadata_1, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_RemoveObsoleteAssets_0, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_RemoveObsoleteAssets_1, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Assets_RemoveObsoleteAssets_2, void, void*)

// TosDialog: init success, dismissed, error.
RAVOVID_ENTRY(Zelk_new_TosDialog_0, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_new_TosDialog_1, void*, void*)
RAVOVID_ENTRY(Zelk_new_TosDialog_2, void*, void*, void*)
RAVOVID_ENTRY(Zelk_delete_TosDialog, void, void*)
RAVOVID_ENTRY(Zelk_TosDialog_director_connect, void, void*, RavovidCodeCallback, RavovidCodeCallback,
              RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_TosDialog_Initialize, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_TosDialog_Show, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_TosDialog_GetTosState, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_TosDialog_TosConsentIdentifier, char*, void)
RAVOVID_ENTRY(Zelk_TosDialog_IsSupported, std::int32_t, void)

// ErasureDialog: init success, dismissed, error.
RAVOVID_ENTRY(Zelk_new_ErasureDialog_0, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_new_ErasureDialog_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_ErasureDialog, void, void*)
RAVOVID_ENTRY(Zelk_ErasureDialog_director_connect, void, void*, RavovidCookieCallback, RavovidCookieCallback,
              RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_ErasureDialog_Initialize, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_ErasureDialog_Show, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_ErasureDialog_GetErasureCompleted, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_ErasureDialog_IsSupported, std::int32_t, void)

// Consents records and their lists.
RAVOVID_ENTRY(Zelk_new_Consents_Section_0, void*, const char*, const char*, const char*, const char*)
RAVOVID_ENTRY(Zelk_new_Consents_Section_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Consents_Section, void, void*)
RAVOVID_ENTRY(Zelk_Consents_Section_Id_get, char*, void*)
RAVOVID_ENTRY(Zelk_Consents_Section_Id_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Consents_Section_Text_get, char*, void*)
RAVOVID_ENTRY(Zelk_Consents_Section_Text_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Consents_Section_Locale_get, char*, void*)
RAVOVID_ENTRY(Zelk_Consents_Section_Locale_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Consents_Section_Url_get, char*, void*)
RAVOVID_ENTRY(Zelk_Consents_Section_Url_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Consents_Consent_0, void*, const char*, const char*, std::int32_t, void*, void*, void*,
              std::int64_t)
RAVOVID_ENTRY(Zelk_new_Consents_Consent_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Consents_Consent, void, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Id_get, char*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Id_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Version_get, char*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Version_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Answer_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Answer_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Consents_Consent_Modified_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Modified_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Consents_Consent_Sections_get, void*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Sections_set, void, void*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Properties_get, void*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Properties_set, void, void*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Grants_get, void*, void*)
RAVOVID_ENTRY(Zelk_Consents_Consent_Grants_set, void, void*, void*)
RAVOVID_LIST_ENTRIES(ConsentItems, void*, void*)
RAVOVID_LIST_ENTRIES(ConsentSections, void*, void*)

// Consents: update-answer success, get-consents success, error.
RAVOVID_ENTRY(Zelk_new_Consents, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Consents, void, void*)
RAVOVID_ENTRY(Zelk_Consents_director_connect, void, void*, RavovidCookieCallback, RavovidObjectCallback,
              RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_Consents_GetConsents, void, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Consents_UpdateAnswer, void, void*, const char*, const char*, std::int32_t, RavovidCookie,
              RavovidCookie)

// Maps
RAVOVID_MAP_ENTRIES(StringDict, const char*, char*, const char*, char*)
RAVOVID_MAP_ENTRIES(NetworkProviderDict, std::int32_t, std::int32_t, const char*, char*)
RAVOVID_MAP_ENTRIES(VariantDict, const char*, char*, void*, void*)
RAVOVID_MAP_ENTRIES(ItemsDict, const char*, char*, std::uint32_t, std::uint32_t)
RAVOVID_MAP_ENTRIES(OtherPlayerDict, const char*, char*, void*, void*)

// Lists
RAVOVID_LIST_ENTRIES(StringList, const char*, char*)
RAVOVID_LIST_SEARCH_ENTRIES(StringList, const char*)
RAVOVID_LIST_ENTRIES(ByteList, std::uint8_t, std::uint8_t)
RAVOVID_LIST_SEARCH_ENTRIES(ByteList, std::uint8_t)

// Commerce
// Payment records
RAVOVID_ENTRY(Zelk_new_Payment_Info, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Payment_Info, void, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_GetStatus, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_GetTransactionId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_GetProductId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_GetReceiptId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_GetPurchaseId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_GetVoucherId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Info_StatusToString, char*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Payment_Product_0, void*, void*)
RAVOVID_ENTRY(Zelk_new_Payment_Product_1, void*, const char*)
RAVOVID_ENTRY(Zelk_delete_Payment_Product, void, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetProviderId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetProductType, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetToken, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetName, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetReferenceName, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetPrice, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetUnformattedPrice, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetCurrencyCode, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetCountryCode, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetReferencePrice, float, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetDescription, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetProviderData, void*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetProviderDataString, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetClientData, void*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetClientDataString, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_GetSubscriptionPeriod, void*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_ToJson, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Product_TypeToString, char*, std::int32_t)
RAVOVID_ENTRY(Zelk_Payment_Product_SetProviderInfo_0, void, void*, const char*, const char*, const char*, const char*,
              const char*, const char*)
RAVOVID_ENTRY(Zelk_Payment_Product_SetProviderInfo_1, void, void*, const char*, const char*, const char*, const char*,
              const char*)
RAVOVID_ENTRY(Zelk_Payment_Product_SetProviderInfo_2, void, void*, const char*, const char*, const char*, const char*)
RAVOVID_ENTRY(Zelk_Payment_Product_SetProviderInfo_3, void, void*, const char*, const char*, const char*)
RAVOVID_ENTRY(Zelk_new_Payment_SubscriptionPeriod, void*, void)
RAVOVID_ENTRY(Zelk_delete_Payment_SubscriptionPeriod, void, void*)
RAVOVID_ENTRY(Zelk_Payment_SubscriptionPeriod_NumberOfUnits_get, std::uint32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_SubscriptionPeriod_TimePeriodUnit_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_new_Payment_Voucher_0, void*, void*)
RAVOVID_ENTRY(Zelk_new_Payment_Voucher_1, void*, const char*, const char*, std::int32_t, std::int32_t, const char*,
              std::int32_t, const char*, std::uint64_t)
RAVOVID_ENTRY(Zelk_new_Payment_Voucher_2, void*, const char*, const char*, std::int32_t, std::int32_t, const char*,
              std::int32_t, const char*)
RAVOVID_ENTRY(Zelk_delete_Payment_Voucher, void, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_IsConsumable, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_IsAutorenewable, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetProductId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetClientData, void*, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetClientDataString, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetSourceType, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetSourceId, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_GetExpirationTime, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Payment_Voucher_TypeToString, char*, std::int32_t)
RAVOVID_LIST_ENTRIES(CatalogProducts, void*, void*)
RAVOVID_LIST_ENTRIES(WalletVouchers, void*, void*)

// Payment
RAVOVID_ENTRY(Zelk_new_Payment_0, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_new_Payment_1, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Payment_2, void*, void*, const char*, const char*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Payment_3, void*, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_new_Payment_4, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_delete_Payment, void, void*)
RAVOVID_ENTRY(Zelk_Payment_director_connect, void, void*, RavovidTextCallback, RavovidObjectCallback,
              RavovidStatusObjectCallback, RavovidObjectTextCallback, RavovidObjectCallback, RavovidStatusTextCallback)
RAVOVID_ENTRY(Zelk_Payment_Initialize, std::int32_t, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_InitializeWithExternalPurchaseCallback, std::int32_t, void*, RavovidCookie, RavovidCookie,
              RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_IsInitialized, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_GetCatalog, void*, void*)
RAVOVID_ENTRY(Zelk_Payment_PurchaseProduct_0, std::int32_t, void*, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_PurchaseProduct_2, std::int32_t, void*, void*, RavovidCookie, RavovidCookie, const char*,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_CompleteExternalPurchase, void, void*, const char*, std::int32_t)
RAVOVID_ENTRY(Zelk_Payment_IsEnabled, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_GetCapabilities, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Payment_GetProviderName, char*, void*)
RAVOVID_ENTRY(Zelk_Payment_FetchCatalog_0, std::int32_t, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_RestorePurchases_0, std::int32_t, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_FetchWallet_0, std::int32_t, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_GetVouchers, void*, void*)
RAVOVID_ENTRY(Zelk_Payment_ConsumeVoucher_0, std::int32_t, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Payment_SetStealthMode, void, void*)
RAVOVID_ENTRY(Zelk_Payment_IsSupported, std::int32_t, void)
RAVOVID_ENTRY(Zelk_Payment_PreInitProvider, void, void)
RAVOVID_ENTRY(Zelk_Payment_GetProviders, void*, void)
RAVOVID_ENTRY(Zelk_Payment_GetCachedCatalog_0, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_Payment_GetCachedCatalog_1, void*, const char*)

// Ads
RAVOVID_ENTRY(Zelk_new_Ads, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Ads, void, void*)
RAVOVID_ENTRY(Zelk_Ads_director_connect, void, void*, RavovidAdsSizeChangedCallback, RavovidAdsActionInvokedCallback,
              RavovidAdsRendererCallback, RavovidAdsNumberCallback, RavovidAdsNumberCallback,
              RavovidAdsRewardResultCallback)
RAVOVID_ENTRY(Zelk_Ads_AddPlacement_0, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Ads_AddPlacement_1, void, void*, const char*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Ads_AddPlacement_2, void, void*, const char*, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
RAVOVID_ENTRY(Zelk_Ads_AddPlacementNormalized, void, void*, const char*, float, float, float, float)
RAVOVID_ENTRY(Zelk_Ads_StartSession, void, void*)
RAVOVID_ENTRY(Zelk_Ads_Show, std::int32_t, void*, const char*)
RAVOVID_ENTRY(Zelk_Ads_Hide, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Ads_GetState, std::int32_t, void*, const char*)
RAVOVID_ENTRY(Zelk_Ads_HandleClick, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Ads_TrackEvent_0, void, void*, const char*, std::int32_t)
RAVOVID_ENTRY(Zelk_Ads_TrackEvent_1, void, void*, const char*, std::int32_t, const char*)
RAVOVID_ENTRY(Zelk_Ads_RefreshNativePlacement, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Ads_SetTargetingParams_0, void, void*, void*)
RAVOVID_ENTRY(Zelk_Ads_SetTargetingParams_1, void, void*, const char*, void*)
RAVOVID_ENTRY(Zelk_Ads_SetTrackingParams, void, void*, const char*, void*)
RAVOVID_ENTRY(Zelk_Ads_SetStateChangedHandler, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Ads_SetRewardResultHandler, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Ads_SetNewContentHandler, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Ads_SetSizeChangedHandler, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Ads_SetActionInvokedHandler, void, void*, RavovidCookie)

// Billing records
RAVOVID_ENTRY(Zelk_new_Billing_Product, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_Product, void, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetVirtualProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetVirtualProductId, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetStoreProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetStoreProductId, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetProductType, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetPrice, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetSubscriptionPeriod, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_IsEligibleForIntroductoryPrice, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetIntroductoryPrice, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetItems, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_GetProperties, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Product_ToString, char*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_Price_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_Price_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_Price, void, void*)
RAVOVID_ENTRY(Zelk_Billing_Price_CurrencyCode_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Price_PriceAmountMicros_get, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Price_ToString, char*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_CatalogPrice_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_CatalogPrice_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_CatalogPrice, void, void*)
RAVOVID_ENTRY(Zelk_Billing_CatalogPrice_CountryCode_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_CatalogPrice_LocalizedPrice_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_CatalogPrice_Upcast, void*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_IntroductoryPrice_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_IntroductoryPrice_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_IntroductoryPrice, void, void*)
RAVOVID_ENTRY(Zelk_Billing_IntroductoryPrice_PaymentMode_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_IntroductoryPrice_DiscountPeriod_get, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_IntroductoryPrice_Upcast, void*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_SubscriptionPeriod_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_SubscriptionPeriod_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_SubscriptionPeriod, void, void*)
RAVOVID_ENTRY(Zelk_Billing_SubscriptionPeriod_TimePeriodUnit_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_SubscriptionPeriod_TimePeriodUnit_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Billing_SubscriptionPeriod_NumberOfUnits_get, std::uint32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_SubscriptionPeriod_NumberOfUnits_set, void, void*, std::uint32_t)
RAVOVID_ENTRY(Zelk_new_Billing_PurchaseInfo_0, void*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_PurchaseInfo_1, void*, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_new_Billing_PurchaseInfo_2, void*, std::int32_t, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_delete_Billing_PurchaseInfo, void, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseInfo_GetStatus, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseInfo_GetTransactionId, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseInfo_GetPurchaseId, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseInfo_GetReceiptData, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseInfo_GetProduct, void*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_PurchaseDetails_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_PurchaseDetails_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_PurchaseDetails, void, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_PurchaseId_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_VirtualProductId_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_StoreProductId_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_StoreId_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_ReceiptId_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_Store_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_Created_get, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_Purchased_get, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_Price_get, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchaseDetails_UsdPrice_get, void*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_Consumable, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_Consumable, void, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_GetState, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_GetItems, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_GetVirtualProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_GetStoreProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_GetPurchaseDetails, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_ToString, char*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_Consumable_Item_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_Consumable_Item_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_Consumable_Item, void, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_Item_Name_get, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_Item_Amount_get, std::uint32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Consumable_Item_Used_get, std::uint32_t, void*)
RAVOVID_ENTRY(Zelk_new_Billing_NonConsumable, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_NonConsumable, void, void*)
RAVOVID_ENTRY(Zelk_Billing_NonConsumable_GetVirtualProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_NonConsumable_GetStoreProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_NonConsumable_GetPurchaseDetails, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_NonConsumable_ToString, char*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_Subscription, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_Subscription, void, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_GetVirtualProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_GetStoreProductName, char*, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_GetSubscriptionPeriods, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_IsActive, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_ToString, char*, void*)
RAVOVID_ENTRY(Zelk_new_Billing_Subscription_Period_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Billing_Subscription_Period_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing_Subscription_Period, void, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_Period_Start_get, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_Period_End_get, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_Period_Price_get, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_Subscription_Period_UsdPrice_get, void*, void*)
RAVOVID_LIST_ENTRIES(SubscriptionPeriods, void*, void*)
RAVOVID_LIST_ENTRIES(PurchasedConsumables, void*, void*)
RAVOVID_LIST_ENTRIES(PurchasedNonConsumables, void*, void*)
RAVOVID_LIST_ENTRIES(PurchasedSubscriptions, void*, void*)
RAVOVID_LIST_ENTRIES(AvailableProducts, void*, void*)
RAVOVID_LIST_ENTRIES(ConsumableItems, void*, void*)

// Billing
RAVOVID_ENTRY(Zelk_new_Billing_0, void*, void*, std::int32_t, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Billing_1, void*, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Billing_2, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Billing, void, void*)
RAVOVID_ENTRY(Zelk_Billing_director_connect, void, void*, RavovidObjectCallback, RavovidObjectCallback,
              RavovidCookieCallback, RavovidStatusObjectCallback, RavovidObjectTextCallback, RavovidStatusTextCallback)
RAVOVID_ENTRY(Zelk_Billing_Initialize_0, void, void*, RavovidCookie, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Billing_Initialize_1, void, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Billing_Purchase, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Billing_RestorePurchases, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Billing_Consume_0, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Billing_Consume_1, void, void*, const char*, std::uint32_t, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Billing_IsInitialized, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_IsEnabled, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_PurchasesRestoredAutomatically, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Billing_GetProducts, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_GetConsumables, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_GetNonConsumables, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_GetSubscriptions, void*, void*)
RAVOVID_ENTRY(Zelk_Billing_SetHeadlessMode_0, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Billing_SetHeadlessMode_1, void, void*)
RAVOVID_ENTRY(Zelk_Billing_CompletePromotedPurchase, void, void*, const char*, std::int32_t)
RAVOVID_ENTRY(Zelk_Billing_IsSupported, std::int32_t, void)
RAVOVID_ENTRY(Zelk_Billing_PreInitProvider, void, void)

// Social: account, storage, messaging, leaderboard, logs, push
#include "ravovid/RavovidSocialServiceTypes.h"

// Eraser and its erasure record: success, error, cancel success.
RAVOVID_ENTRY(Zelk_new_Eraser, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Eraser, void, void*)
RAVOVID_ENTRY(Zelk_Eraser_director_connect, void, void*, RavovidObjectCallback, RavovidCodeTextCallback,
              RavovidCookieCallback)
RAVOVID_ENTRY(Zelk_Eraser_RequestErasure, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Eraser_GetErasureState, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Eraser_CancelErasure, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_new_Eraser_Erasure_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Eraser_Erasure_1, void*, std::int32_t, std::int64_t, std::int64_t, std::int64_t)
RAVOVID_ENTRY(Zelk_new_Eraser_Erasure_2, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Eraser_Erasure, void, void*)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_State_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_State_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_Created_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_Created_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_LastModified_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_LastModified_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_ScheduledErasure_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Eraser_Erasure_ScheduledErasure_set, void, void*, std::int64_t)

// Summary and its response record: success, error.
RAVOVID_ENTRY(Zelk_new_Summary, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Summary, void, void*)
RAVOVID_ENTRY(Zelk_Summary_director_connect, void, void*, RavovidObjectCallback, RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_Summary_RequestSummary, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_new_Summary_Response_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Summary_Response_1, void*, std::int32_t, std::int64_t, std::int64_t, std::int64_t, const char*,
              const char*, const char*)
RAVOVID_ENTRY(Zelk_new_Summary_Response_2, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Summary_Response, void, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_State_get, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_State_set, void, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_Summary_Response_Requested_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_Requested_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Summary_Response_Completed_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_Completed_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Summary_Response_EstimatedCompletion_get, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_EstimatedCompletion_set, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Summary_Response_Id_get, char*, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_Id_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Summary_Response_Url_get, char*, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_Url_set, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Summary_Response_Details_get, char*, void*)
RAVOVID_ENTRY(Zelk_Summary_Response_Details_set, void, void*, const char*)

// Storage: get error, by-account get, set conflict, get, set, set failed.
RAVOVID_ENTRY(Zelk_new_Storage_0, void*, void*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Storage_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Storage, void, void*)
RAVOVID_ENTRY(Zelk_Storage_director_connect, void, void*, RavovidKeyCodeCallback, RavovidKeyObjectCallback,
              RavovidStorageConflictCallback, RavovidKeyValueCallback, RavovidTextCallback, RavovidKeyCodeCallback)
RAVOVID_ENTRY(Zelk_Storage_Set_0, void, void*, const char*, const char*, RavovidCookie, RavovidCookie, RavovidCookie,
              std::int32_t)
RAVOVID_ENTRY(Zelk_Storage_Set_1, void, void*, const char*, const char*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Storage_Get_0, void, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Storage_Get_1, void, void*, void*, const char*, RavovidCookie, RavovidCookie)

// PushNotifications: success, error.
RAVOVID_ENTRY(Zelk_new_PushNotifications, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_delete_PushNotifications, void, void*)
RAVOVID_ENTRY(Zelk_PushNotifications_director_connect, void, void*, RavovidCookieCallback, RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_PushNotifications_RegisterDevice, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_PushNotifications_UnregisterDevice, void, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_PushNotifications_NotificationClicked, void, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_PushNotifications_GetDeviceToken, char*, void*)

// Leaderboard, its score and result records and their lists: scores fetched, score submitted,
// score fetched, error.
RAVOVID_ENTRY(Zelk_new_Leaderboard, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Leaderboard, void, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_director_connect, void, void*, RavovidObjectCallback, RavovidCookieCallback,
              RavovidObjectCallback, RavovidCodeCallback)
RAVOVID_ENTRY(Zelk_Leaderboard_SubmitScore, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Leaderboard_SubmitScores, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Leaderboard_FetchScore, void, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Leaderboard_FetchScores, void, void*, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Leaderboard_Matchmake, void, void*, const char*, std::int32_t, std::uint32_t, RavovidCookie,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_Leaderboard_FetchTopScores, void, void*, const char*, std::uint32_t, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Score_0, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Score_1, void*, void*)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Score_2, void*, void)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Score_3, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_delete_Leaderboard_Score, void, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_GetAccountId, char*, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_GetLevelName, char*, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_SetPoints, void, void*, std::int64_t)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_GetPoints, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_SetProperty, void, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_HasProperty, std::int32_t, void*, const char*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_GetProperty, char*, void*, const char*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_GetProperties, void*, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_ToString, char*, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Score_FromString, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Result_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Result_1, void*, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_new_Leaderboard_Result_2, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Leaderboard_Result, void, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Result_GetRank, std::int64_t, void*)
RAVOVID_ENTRY(Zelk_Leaderboard_Result_GetScore, void*, void*)
RAVOVID_ENTRY(Zelk_LeaderboardScores_EQU, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_LeaderboardScores_NEQ, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_LeaderboardScores_LT, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_LeaderboardScores_LTE, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_LeaderboardScores_GT, std::int32_t, void*, void*)
RAVOVID_ENTRY(Zelk_LeaderboardScores_GTE, std::int32_t, void*, void*)
RAVOVID_LIST_ENTRIES(LeaderboardScores, void*, void*)
RAVOVID_LIST_ENTRIES(LeaderboardResults, void*, void*)

// GameLogs, its attachment record and their list: success, error.
RAVOVID_ENTRY(Zelk_new_GameLogs, void*, void*)
RAVOVID_ENTRY(Zelk_delete_GameLogs, void, void*)
RAVOVID_ENTRY(Zelk_GameLogs_director_connect, void, void*, RavovidIdCallback, RavovidCodeTextCallback)
RAVOVID_ENTRY(Zelk_GameLogs_Post, void, void*, const char*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_new_GameLogs_Item_0, void*, const char*, const char*, const char*, const void*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_GameLogs_Item_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_GameLogs_Item, void, void*)
RAVOVID_LIST_ENTRIES(GameLogItems, void*, void*)

// Messaging records: message, actor handle, permissions, info, fetch request and response.
RAVOVID_ENTRY(Zelk_new_Message_0, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Message_1, void*, void*)
RAVOVID_ENTRY(Zelk_new_Message_2, void*, void)
RAVOVID_ENTRY(Zelk_new_Message_3, void*, const char*, const char*, const char*, const char*, const char*, const char*,
              std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_delete_Message, void, void*)
RAVOVID_ENTRY(Zelk_Message_GetMessageType, char*, void*)
RAVOVID_ENTRY(Zelk_Message_GetId, char*, void*)
RAVOVID_ENTRY(Zelk_Message_GetCreatorId, char*, void*)
RAVOVID_ENTRY(Zelk_Message_GetSenderId, char*, void*)
RAVOVID_ENTRY(Zelk_Message_GetCursor, char*, void*)
RAVOVID_ENTRY(Zelk_Message_GetTimestamp, std::uint64_t, void*)
RAVOVID_ENTRY(Zelk_Message_GetContent, char*, void*)
RAVOVID_ENTRY(Zelk_Message_GetCustom_0, char*, void*, const char*)
RAVOVID_ENTRY(Zelk_Message_GetCustom_1, void*, void*)
RAVOVID_ENTRY(Zelk_Message_SetId, void, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorHandle_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorHandle_1, void*, const char*, const char*)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorHandle_2, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorHandle_3, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Messaging_ActorHandle, void, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorHandle_GetActorType, char*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorHandle_GetId, char*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorHandle_SetId, void, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorPermissions_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorPermissions_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Messaging_ActorPermissions, void, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorPermissions_SetPermission, void, void*, const char*, std::int32_t)
RAVOVID_ENTRY(Zelk_Messaging_ActorPermissions_RemovePermission, void, void*, const char*)
RAVOVID_ENTRY(Zelk_Messaging_ActorPermissions_GetPermissions, void*, void*)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorInfo_0, void*, void)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorInfo_1, void*, const char*, void*, void*, void*, const char*, std::int32_t)
RAVOVID_ENTRY(Zelk_new_Messaging_ActorInfo_2, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Messaging_ActorInfo, void, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorInfo_GetOwnerAccountId, char*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorInfo_GetRelations, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorInfo_GetProperties, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorInfo_GetPermissions, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorInfo_GetMetadata, char*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ActorInfo_GetMessageCount, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_new_Messaging_FetchRequest_0, void*, void*, const char*, std::int32_t, std::uint32_t)
RAVOVID_ENTRY(Zelk_new_Messaging_FetchRequest_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Messaging_FetchRequest, void, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchRequest_GetActorHandle, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchRequest_GetCursor, char*, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchRequest_GetDirection, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchRequest_GetAmount, std::uint32_t, void*)
RAVOVID_ENTRY(Zelk_new_Messaging_FetchResponse_0, void*, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Messaging_FetchResponse_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Messaging_FetchResponse, void, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchResponse_GetActorHandle, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchResponse_GetMessages, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_FetchResponse_GetErrorMessage, char*, void*)
RAVOVID_LIST_ENTRIES(Messages, void*, void*)
RAVOVID_LIST_ENTRIES(MessagingFetchRequests, void*, void*)
RAVOVID_LIST_ENTRIES(MessagingFetchResponses, void*, void*)
RAVOVID_MAP_ENTRIES(MessagingActorPermissionsDict, const char*, char*, std::int32_t, std::int32_t)

// Messaging: message sent, message fetched, actor deleted, messages fetched, response received,
// responses received, messages sent, permissions modified, actor queried, actor created, error,
// message deleted. Each operation form passes one cookie per callback it takes.
RAVOVID_ENTRY(Zelk_new_Messaging_0, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_new_Messaging_1, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Messaging, void, void*)
RAVOVID_ENTRY(Zelk_Messaging_director_connect, void, void*, RavovidObjectCallback, RavovidObjectCallback,
              RavovidObjectCallback, RavovidObjectCallback, RavovidObjectCallback, RavovidObjectCallback,
              RavovidObjectCallback, RavovidCookieCallback, RavovidObjectCallback, RavovidObjectCallback,
              RavovidCodeCallback, RavovidCookieCallback)
RAVOVID_ENTRY(Zelk_Messaging_GetServiceName, char*, void*)
RAVOVID_ENTRY(Zelk_Messaging_CreateActor_0, void, void*, const char*, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_CreateActor_1, void, void*, const char*, void*, const char*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_CreateActor_2, void, void*, const char*, void*, const char*)
RAVOVID_ENTRY(Zelk_Messaging_CreateActor_3, void, void*, const char*, void*, const char*, std::uint64_t, std::uint64_t,
              RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_CreateActor_4, void, void*, const char*, void*, const char*, std::uint64_t, std::uint64_t,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_CreateActor_5, void, void*, const char*, void*, const char*, std::uint64_t, std::uint64_t)
RAVOVID_ENTRY(Zelk_Messaging_DeleteActor_0, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_DeleteActor_1, void, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_DeleteActor_2, void, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_QueryActor_0, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_QueryActor_1, void, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_QueryActor_2, void, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_ModifyActorPermissions_0, void, void*, void*, void*, const char*, RavovidCookie,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_ModifyActorPermissions_1, void, void*, void*, void*, const char*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_ModifyActorPermissions_2, void, void*, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_Messaging_Tell_0, void, void*, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Tell_1, void, void*, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Tell_2, void, void*, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_Tell_3, void, void*, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Tell_4, void, void*, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Tell_5, void, void*, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_Ask_0, void, void*, void*, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Ask_1, void, void*, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Ask_2, void, void*, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Ask_3, void, void*, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_Ask_4, void, void*, void*, void*, RavovidCookie, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Ask_5, void, void*, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Ask_6, void, void*, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Ask_7, void, void*, void*, void*)
RAVOVID_ENTRY(Zelk_Messaging_DeleteMessage_0, void, void*, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_DeleteMessage_1, void, void*, void*, const char*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_DeleteMessage_2, void, void*, void*, const char*)
RAVOVID_ENTRY(Zelk_Messaging_Fetch_0, void, void*, void*, const char*, std::int32_t, std::uint32_t, RavovidCookie,
              RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Fetch_1, void, void*, void*, const char*, std::int32_t, std::uint32_t, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_Fetch_2, void, void*, void*, const char*, std::int32_t, std::uint32_t)
RAVOVID_ENTRY(Zelk_Messaging_FetchMany_0, void, void*, void*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_FetchMany_1, void, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Messaging_FetchMany_2, void, void*, void*)

// Mailbox: send error, erase success, state changed (persistent), send success, messages received
// (persistent), erase error.
RAVOVID_ENTRY(Zelk_new_Mailbox, void*, void*)
RAVOVID_ENTRY(Zelk_delete_Mailbox, void, void*)
RAVOVID_ENTRY(Zelk_Mailbox_director_connect, void, void*, RavovidCodeCallback, RavovidCookieCallback,
              RavovidCodeCallback, RavovidCookieCallback, RavovidObjectCallback, RavovidCodeCallback)
RAVOVID_ENTRY(Zelk_Mailbox_GetState, std::int32_t, void*)
RAVOVID_ENTRY(Zelk_Mailbox_SetStateChangedCallback, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Mailbox_SetMessagesReceivedCallback, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_Mailbox_Send, void, void*, const char*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Mailbox_Erase, void, void*, const char*, RavovidCookie, RavovidCookie)
RAVOVID_ENTRY(Zelk_Mailbox_GetMessages, void*, void*)
RAVOVID_ENTRY(Zelk_Mailbox_Sync, void, void*)
RAVOVID_ENTRY(Zelk_Mailbox_StartMonitoring, void, void*)
RAVOVID_ENTRY(Zelk_Mailbox_StopMonitoring, void, void*)

// OfflineMatchmaker: match users, set attributes, get attributes; each with its result code first.
RAVOVID_ENTRY(Zelk_new_OfflineMatchmaker, void*, void*)
RAVOVID_ENTRY(Zelk_delete_OfflineMatchmaker, void, void*)
RAVOVID_ENTRY(Zelk_OfflineMatchmaker_director_connect, void, void*, RavovidStatusObjectCallback, RavovidCodeCallback,
              RavovidStatusObjectCallback)
RAVOVID_ENTRY(Zelk_OfflineMatchmaker_GetAttributes, void, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_OfflineMatchmaker_SetAttributes, void, void*, void*, RavovidCookie)
RAVOVID_ENTRY(Zelk_OfflineMatchmaker_MatchUsers_0, void, void*, const char*, void*, RavovidCookie, std::int32_t)
RAVOVID_ENTRY(Zelk_OfflineMatchmaker_MatchUsers_1, void, void*, const char*, void*, RavovidCookie)

#undef RAVOVID_LIST_SEARCH_ENTRIES
#undef RAVOVID_LIST_ENTRIES
#undef RAVOVID_MAP_ENTRIES
#undef RAVOVID_ENTRY
