#pragma once

namespace VurOzaCore
{

class ILevelRoot;

/// The untyped side of every IData, so that the level loader can pass over objects that carry no
/// typed record with one lookup.
class ILevelRecordHolder
{
public:
    virtual ~ILevelRecordHolder() = default;
};

/// A board component that carries a typed level-file record.
template <class T>
class IData : public virtual ILevelRecordHolder
{
public:
    /// The component's current record (its template supplies the first one).
    virtual T& Data() = 0;
    /// Takes a record read from the level file.
    virtual void SetData(const T& data) = 0;
    /// Called once after every object of the level is connected.
    virtual void LevelDataLoaded(ILevelRoot& level) = 0;
};

} // namespace VurOzaCore
