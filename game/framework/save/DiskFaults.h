#pragma once

namespace engine
{
class Runtime;
}

namespace Vantu::IO
{

/// Injected disk faults of a run, for tests and the hidden `--fault-user-data-read-only` option: a
/// machine running as root writes into a read-only folder anyway, so a folder that cannot be
/// written is made here. A value of the run's registry.
class DiskFaults
{
public:
    /// Every disk step of the save data (a save file's writes, the folder move, a preference save)
    /// fails, as in a user data folder that cannot be written.
    bool userDataReadOnly = false;

    /// The run's faults, none until set.
    static DiskFaults& Of(engine::Runtime& runtime);
};

} // namespace Vantu::IO
