// Which renderer a window takes: the command line's choice, and the OpenGL drivers that are
// software rasterisers (a window on such a driver draws with the game's own software path).
#include <gtest/gtest.h>

#include "runtime/app/RendererChoice.h"

TEST(RendererChoice, OnlyTheThreeNamesParse) {
    EXPECT_EQ(rt::parseRendererChoice("auto"), rt::RendererChoice::Auto);
    EXPECT_EQ(rt::parseRendererChoice("gpu"), rt::RendererChoice::Gpu);
    EXPECT_EQ(rt::parseRendererChoice("software"), rt::RendererChoice::Software);
    for (const char* bad : {"", "Auto", "GPU", "soft", "software ", "opengl"})
        EXPECT_FALSE(rt::parseRendererChoice(bad).has_value()) << bad;
}

TEST(RendererChoice, SoftwareRasterisersAreToldFromRealGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Microsoft Basic Render Driver", true},
        {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},  // LLVM, but a GPU
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::namesSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}
