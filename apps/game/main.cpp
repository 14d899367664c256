#include "engine/core/Log.h"

int main()
{
    engine::Log::Info("glimmerpop");
    return 0;
}
