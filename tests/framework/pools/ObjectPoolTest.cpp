/*
 * Checks a pool of plain objects that counts what it has created and what is idle, and hands out
 * the most recently returned object first. Items can go back through the pool or through their own
 * Dispose.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "framework/pools/ObjectPool.h"
#include "support/GameLogCapture.h"

namespace
{

struct Thing : Vantu::ObjectPool<Thing>::Item
{
    int value = 0;
};

using ThingPool = Vantu::ObjectPool<Thing>;

} // namespace

TEST(ObjectPool, CountsInitialAndCreatedInstances)
{
    ThingPool pool(4, 2);
    // The second argument sets how many instances exist from the start.
    EXPECT_EQ(pool.Instances(), 2);
    EXPECT_EQ(pool.Available(), 2);
    pool.New();
    pool.New();
    pool.New();
    // Two requests use up the idle pair and the third creates one more.
    EXPECT_EQ(pool.Instances(), 3);
    EXPECT_EQ(pool.Available(), 0);
}

TEST(ObjectPool, ReusesTheLastReturnedFirst)
{
    ThingPool pool(0, 0);
    Thing* a = pool.New();
    Thing* b = pool.New();
    pool.Dispose(a);
    b->Dispose();
    EXPECT_EQ(pool.New(), b);
    EXPECT_EQ(pool.New(), a);
    EXPECT_EQ(pool.Instances(), 2);
}

TEST(ObjectPool, RefusesDoubleAndForeignDisposes)
{
    engine::Runtime runtime;
    support::GameLogCapture log;
    ThingPool pool(0, 0);
    ThingPool other(0, 0);
    Thing* a = pool.New();
    a->Dispose();
    a->Dispose();
    pool.Dispose(other.New());
    pool.Dispose(nullptr);
    EXPECT_EQ(pool.Available(), 1);
    // Three calls are refused: the repeated one, the foreign one and the null. Only two lines are
    // logged, and one instance stays available.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(pool.New(), a);
    EXPECT_NE(pool.New(), a);
}
