// What the kernel services call of the layers above them. Nothing in the program fills
// this record: its entries are test seams, and an entry left empty does nothing.
#pragma once

struct KernelHooks {
    // Test seam: called at each step of a set commit of more than one file: -1 before
    // the journal is written, i before rename i, count after the last rename.
    void (*commitStep)(int step) = nullptr;
};
extern KernelHooks gKernelHooks;
