#pragma once
#include "shell/SupportPage.h"

namespace Plonq {

// The Contact Us page.
class ContactUsUI : public SupportPage {};

}  // namespace Plonq
