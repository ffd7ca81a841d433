/*
 * MaskExt holds a copy of the selected slot's text, so ApplySelectedSlot must run again after a
 * slot or MaskType changes.
 */
#include "ConversionState.h"

std::string* ConversionState::Slot(int n) {
    switch (n) {
        case 1: return &MaskName1;
        case 2: return &MaskName2;
        case 3: return &MaskName3;
        case 4: return &MaskName4;
        case 5: return &MaskName5;
        default: return nullptr;
    }
}

void ConversionState::ApplySelectedSlot() {
    const std::string* slot = Slot(MaskType);
    MaskExt = slot ? *slot : std::string();
}
