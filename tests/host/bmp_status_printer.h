// Lets a failed comparison of reader statuses print the status by name.
#pragma once

#include <ostream>

#include "resources/bmp_decoder.h"

inline void PrintTo(BmpStatus status, std::ostream* out) {
    switch (status) {
    case BmpStatus::Ok:
        *out << "Ok";
        return;
    case BmpStatus::OpenFailed:
        *out << "OpenFailed";
        return;
    case BmpStatus::UnknownFormat:
        *out << "UnknownFormat";
        return;
    case BmpStatus::OutOfMemory:
        *out << "OutOfMemory";
        return;
    case BmpStatus::ConversionError:
        *out << "ConversionError";
        return;
    }
    *out << "status " << static_cast<int>(status);
}
