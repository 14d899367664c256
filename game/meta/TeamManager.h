#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/kernel/ManagerAsset.h"

namespace TamselMeta
{

/// The records of a player team; nothing in the game fills or reads them yet.
namespace Teams
{
enum class TeamType
{
    Open = 0,
    Closed = 1,
};

enum class Role
{
    Leader = 0,
    Member = 1,
};

struct Member
{
    std::string id;
    std::string name;
    std::int64_t joined = 0;
    std::int64_t active = 0;
    std::int32_t levels = 0;
    Role role = Role::Member;
};

struct Team
{
    std::string id;
    std::string name;
    std::string emblem;
    std::string description;
    std::string country;
    TeamType teamType = TeamType::Open;
    std::int32_t playerLevel = 0;
    std::vector<Member> members;
};
} // namespace Teams

/// The place of the player's team: started by the boot loader like every manager, never filled.
class TeamManager : public Vantu::ManagerAsset
{
public:
    Teams::Team Team;

    /// Marks the manager initialised and reports it, once.
    void Init(const InitDone& onInitDone) override;
    void BeforeReset() override {}
    void Reset() override { SetIsInit(false); }
    void OnDisable() override { Reset(); }
};

} // namespace TamselMeta
