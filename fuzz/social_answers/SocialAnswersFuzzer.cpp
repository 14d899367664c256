// The social network's texts on arbitrary bytes: the stand-in's behaviour, the friends answer the
// game reads and a token's user id never throw; every friend read has its id as its key, and a
// logged-in user's token reads back as that user.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/FBNetwork.h"
#include "socialnet/SocialNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto friends = FBNetwork::ParseFriends(text))
    {
        for (const auto& [id, info] : *friends)
        {
            if (id != info.userId)
            {
                std::abort();
            }
        }
    }
    (void)socialnet::SocialNetwork::UserIdOfToken(text);

    socialnet::SocialNetwork network(text);
    network.Init({});
    network.Update();
    network.LogInWithReadPermissions({"public_profile"}, {});
    network.Api(FBNetwork::FRIENDS_QUERY, [](const socialnet::GraphResult& answer) {
        if (answer.error.empty() && !FBNetwork::ParseFriends(answer.rawResult))
        {
            std::abort();
        }
    });
    while (network.Update())
    {
    }
    if (const auto token = network.CurrentAccessToken())
    {
        if (socialnet::SocialNetwork::UserIdOfToken(token->tokenString) != token->userId)
        {
            std::abort();
        }
    }
    return 0;
}
