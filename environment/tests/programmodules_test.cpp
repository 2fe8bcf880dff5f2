/*
 * Loads a small test library by name, looks up a function in it and calls it, then checks that a
 * second look-up gives the same address. The failing cases return a null pointer and put the
 * missing module or entry into the error text.
 */
#include "ProgramModules.h"

#include <gtest/gtest.h>

namespace {

using TAnswer = int(int);

TEST(ProgramModules, LoadsAModuleOnceAndFindsItsEntry)
{
    QString error;
    TAnswer* answer = environment::ProgramModuleFunction<TAnswer>("libvr_test_module.so", "VrTestModuleAnswer", &error);
    ASSERT_NE(answer, nullptr) << error.toStdString();
    EXPECT_EQ(answer(0), 42);
    // A second look-up takes the module already loaded.
    EXPECT_EQ(environment::ProgramModuleEntry("libvr_test_module.so", "VrTestModuleAnswer"),
              reinterpret_cast<void*>(answer));
}

TEST(ProgramModules, MissingModuleOrEntryIsNamed)
{
    struct TCase
    {
        const char* Module;
        const char* Entry;
        const char* Named;
    };
    for (const TCase& c : {TCase{"libvr_no_such_module.so", "VrTestModuleAnswer", "libvr_no_such_module.so"},
                           TCase{"libvr_test_module.so", "NoSuchEntry", "NoSuchEntry"}}) {
        QString error;
        EXPECT_EQ(environment::ProgramModuleEntry(c.Module, c.Entry, &error), nullptr) << c.Module;
        EXPECT_TRUE(error.contains(QLatin1String(c.Named))) << error.toStdString();
    }
}

// The module exists and loads under its bare name in the first test, so the folder part alone
// makes this look-up fail.
TEST(ProgramModules, ANameWithAFolderIsNotSearched)
{
    QString error;
    EXPECT_EQ(environment::ProgramModuleEntry("../bin/libvr_test_module.so", "VrTestModuleAnswer", &error), nullptr);
}

} // namespace
