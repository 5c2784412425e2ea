/*
 * Turns an exception_ptr into log text by rethrowing it, since the object it holds can only be
 * reached in a catch clause.
 */
#include "framework/utils/CollectionExtensions.h"

#include <typeinfo>

#include "framework/utils/TypeName.h"

namespace Corlane {

std::string CollectionExtensions::ExceptionText(std::exception_ptr error) {
  if (!error) return "no exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return TypeName::FullOf(typeid(e)) + ": " + e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace Corlane
