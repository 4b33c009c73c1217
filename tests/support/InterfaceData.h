// A fixture for the tests that check a screen's tables against the build's data set:
// the archive opened, every interface shape file and the interface texts loaded.
// Tests only; header-only, because the support sources join the fuzz targets too,
// which have no test framework.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/Files.h"
#include "data/Text.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "platform/Kernel.h"
#include "shell/Init.h"
#include "support/TestSupport.h"

class InterfaceDataTest : public testing::Test {
  protected:
    void SetUp() override
    {
        KernelSetFolders(DatasetDir(), user.path());
        ASSERT_TRUE(InitDataPaths());
        char path[MAX_PATH_CHARS];
        MakeProgramPath(ARCHIVE_FILE_NAME, path);
        ASSERT_TRUE(InitFastFile(path, ARCHIVE_HANDLES));
        for (const InterfaceShapeFile& f : gInterfaceShapeFiles)
            ASSERT_TRUE(LoadShapeFile(f.file, f.set)) << f.file;
        ASSERT_TRUE(InitGlobalText());
    }
    void TearDown() override
    {
        for (const InterfaceShapeFile& f : gInterfaceShapeFiles)
            FreeShapeSet(f.set);
        FreeGlobalText();
        CloseFastFile();
        KernelSetFolders("", "");
    }
    TempDir user;
};

// The set holds image n with pixels.
inline bool HasImage(const ShapeSet* set, int n)
{
    return set && n >= 0 && uint32_t(n) < set->count && set->images[n].surface;
}

// Interface text line n is there and not empty.
inline bool HasText(int line)
{
    const char* t = GetText(TEXT_GUI, line);
    return t && *t;
}

// A button picture in its three states.
inline void ExpectButtonPictures(int shape)
{
    SCOPED_TRACE("shape " + std::to_string(shape));
    int16_t n = int16_t(shape);
    const ShapeSet* set = GetButtonShape(&n);
    ASSERT_TRUE(set);
    EXPECT_TRUE(HasImage(set, n + gButtonNormalOffset));
    EXPECT_TRUE(HasImage(set, n + gButtonPressedOffset));
    EXPECT_TRUE(HasImage(set, n + gButtonInactiveOffset));
}
