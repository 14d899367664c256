#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

/// Operations that make new arrays from existing ones.
class ArrayExt
{
public:
    /// A new array without the element at index, the others in order; throws std::out_of_range for a bad index.
    template <typename T>
    static std::vector<T> RemoveAt(std::span<const T> source, int32_t index)
    {
        if (index < 0 || static_cast<size_t>(index) >= source.size())
        {
            throw std::out_of_range("Index was outside the bounds of the array.");
        }
        std::vector<T> result;
        result.reserve(source.size() - 1);
        result.insert(result.end(), source.begin(), source.begin() + index);
        result.insert(result.end(), source.begin() + index + 1, source.end());
        return result;
    }

    template <typename T>
    static std::vector<T> RemoveAt(const std::vector<T>& source, int32_t index)
    {
        return RemoveAt(std::span<const T>(source), index);
    }
};
