// What the kernel services call of the layers above them. Nothing in the program fills
// this record: its entries are test seams, and an entry does nothing until a test
// sets it.
#pragma once

struct KernelHooks {
    // Test seam: called at each step of a set commit of more than one file: -1 before
    // the journal is written, i before rename i, count after the last rename.
    void (*commitStep)(int step) = [](int) {};
};
extern KernelHooks gKernelHooks;
