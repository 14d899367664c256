/*
 * Covers shared variables and the references that read them, either through the variable or from a
 * constant of their own. Writes go to the variable, and readers pick up its current value at the
 * time they ask.
 */
#include "KernelFixture.h"
#include "framework/kernel/Reference.h"

using Vantu::IntReference;
using Vantu::IntVariable;
using Vantu::StringReference;
using Vantu::StringVariable;

namespace
{

class VariableTest : public Vantu::test::KernelFixture
{};

} // namespace

TEST_F(VariableTest, WritesAreSharedThroughReferencesUntilReEnabled)
{
    IntVariable& flying = Runtime().GetAssets().Create<IntVariable>("HummingbirdsFlying", 1);
    EXPECT_EQ(flying.CurrentValue(), 1);
    IntReference reader;
    reader.useConstant = false;
    reader.variable = &flying;
    flying.SetCurrentValue(3);
    EXPECT_EQ(reader.Value(), 3);
    // Enabling the variable again drops the written 3 and restores the initial 1, which the reader
    // sees without being touched.
    flying.OnEnable();
    EXPECT_EQ(reader.Value(), 1);
}

TEST_F(VariableTest, ReferenceUsesItsConstantByDefault)
{
    StringVariable& shared = Runtime().GetAssets().Create<StringVariable>("Name", std::string("shared"));
    StringReference reference;
    reference.constantValue = "constant";
    reference.variable = &shared;
    // useConstant is left at its default, so the constant wins even though a variable is assigned.
    EXPECT_EQ(reference.Value(), "constant");
}

TEST_F(VariableTest, ReferenceToAMissingVariableFallsBackToItsConstant)
{
    IntReference reference;
    reference.useConstant = false;
    reference.constantValue = 8;
    // No variable is assigned here, so the reference logs an error and answers 8 instead of
    // failing.
    EXPECT_EQ(reference.Value(), 8);
    EXPECT_TRUE(m_log.Contains("[Reference]", engine::LogType::Error));
}
