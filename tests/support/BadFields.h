// One message of every type with one field out of range, and messages that name a free
// record or ask what only the rules may do, for a peer in slot 1 of the default
// scenario: what a hostile or broken peer might send. Each must be voided after its
// receipt and change nothing.
#pragma once
#include <cstdint>
#include <vector>

struct BadField {
    const char* what;
    int type;
    std::vector<uint8_t> payload;
};

std::vector<BadField> BadFields();
