// How the generator reports a fault in its source tables or in what it planned from them.
#pragma once

#include <QString>

namespace datagen {

// Throws std::runtime_error with the message: the generator stops there, and main prints it.
[[noreturn]] void fail(const QString& message);

} // namespace datagen
