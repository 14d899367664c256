#pragma once

#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

/// Stack and shuffle operations on ordinary lists. Misuse throws with a fixed message.
class ListExt
{
public:
    /// Appends obj at the end.
    template <typename T, typename U>
    static void Push(std::vector<T>& stack, U&& obj)
    {
        stack.push_back(std::forward<U>(obj));
    }

    /// Removes and returns the last element; throws std::out_of_range on an empty list.
    template <typename T>
    static T Pop(std::vector<T>& stack)
    {
        if (stack.empty())
        {
            throw std::out_of_range("You are trying to Pop from empty stack!");
        }
        T last = std::move(stack.back());
        stack.pop_back();
        return last;
    }

    /// The last element, left in place; throws std::out_of_range on an empty list.
    template <typename T>
    static T& Peek(std::vector<T>& stack)
    {
        if (stack.empty())
        {
            throw std::out_of_range("You are trying to Peek from empty stack!");
        }
        return stack.back();
    }

    /// Shuffles the first count elements among themselves (all when count is negative or beyond
    /// the size) with the running engine's random source; 0 or 1 element draws nothing.
    template <typename T>
    static void Shuffle(std::span<T> list, int count = -1)
    {
        Shuffle(list, count, EngineRandom());
    }

    /// The same with an explicit random source.
    template <typename T>
    static void Shuffle(std::span<T> list, int count, engine::Random& random)
    {
        // Clamped: a count beyond the size would swap outside the list.
        if (count < 0 || static_cast<size_t>(count) > list.size())
        {
            count = static_cast<int>(list.size());
        }
        for (; count > 1; --count)
        {
            const int i = random.Range(0, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(count - 1)]);
        }
    }

    template <typename T>
    static void Shuffle(std::vector<T>& list, int count = -1)
    {
        Shuffle(std::span<T>(list), count);
    }

    template <typename T>
    static void Shuffle(std::vector<T>& list, int count, engine::Random& random)
    {
        Shuffle(std::span<T>(list), count, random);
    }

    /// An element at a uniformly drawn index from the running engine's random source; throws
    /// std::out_of_range on an empty list.
    template <typename T>
    static T& GetRandomElement(std::span<T> list)
    {
        return GetRandomElement(list, EngineRandom());
    }

    /// The same with an explicit random source.
    template <typename T>
    static T& GetRandomElement(std::span<T> list, engine::Random& random)
    {
        if (list.empty())
        {
            throw std::out_of_range("You are trying to get a random element from an empty list!");
        }
        return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
    }

    template <typename T>
    static T& GetRandomElement(std::vector<T>& list)
    {
        return GetRandomElement(std::span<T>(list));
    }

    template <typename T>
    static T& GetRandomElement(std::vector<T>& list, engine::Random& random)
    {
        return GetRandomElement(std::span<T>(list), random);
    }

private:
    static engine::Random& EngineRandom()
    {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr)
        {
            throw std::logic_error("No engine runtime is running to draw random numbers from");
        }
        return runtime->GetRandom();
    }
};
