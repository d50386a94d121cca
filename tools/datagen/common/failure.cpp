/*
 * Turns the message into std::runtime_error, so any fault aborts generation.
 */
#include "tools/datagen/common/failure.h"

#include <stdexcept>

namespace datagen {

void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace datagen
