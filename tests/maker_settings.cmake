# The maker settings across configures of one build folder, as a maker's
# release build goes through them: the support address follows the domain at
# every configure until it is set itself, and then stays as it was set.
# Run with cmake -P, given SOURCE_DIR, WORK_DIR, GENERATOR and CXX_COMPILER.

file(REMOVE_RECURSE "${WORK_DIR}")
set(generated "${WORK_DIR}/generated/about/Maker.h")

# configure(<expected result: ok or fails> [-D... settings])
function(configure expected)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DVELK_BUILD_TESTS=OFF ${ARGN}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(expected STREQUAL "ok" AND NOT result EQUAL 0)
    message(FATAL_ERROR "configure with ${ARGN} failed:\n${errors}")
  elseif(expected STREQUAL "fails" AND result EQUAL 0)
    message(FATAL_ERROR "configure with ${ARGN} was accepted")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# expect(<name in Maker.h> <value>)
function(expect name value)
  file(STRINGS "${generated}" line REGEX " ${name} = ")
  if(NOT line MATCHES "QStringLiteral\\(\"([^\"]*)\"\\)")
    message(FATAL_ERROR "no ${name} in ${generated}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL value)
    message(FATAL_ERROR "${name} is '${CMAKE_MATCH_1}', expected '${value}'")
  endif()
endfunction()

configure(ok -DVELK_MAKER_DOMAIN=first.example)
expect(WebDomain first.example)
expect(SupportAddress support@first.example)

# Another domain: the address follows it, nothing stale stays in the cache.
configure(ok -DVELK_MAKER_DOMAIN=second.example)
expect(WebDomain second.example)
expect(SupportAddress support@second.example)

# An address set itself stays as set, whatever the domain becomes.
configure(ok -DVELK_SUPPORT_ADDRESS=help@first.example)
expect(SupportAddress help@first.example)
configure(ok -DVELK_MAKER_DOMAIN=third.example)
expect(WebDomain third.example)
expect(SupportAddress help@first.example)

# Emptied again, it follows the domain once more.
configure(ok -DVELK_SUPPORT_ADDRESS=)
expect(SupportAddress support@third.example)

# An address that the texts could not carry is refused, by its name.
configure(fails "-DVELK_SUPPORT_ADDRESS=help me@third.example")
if(NOT errors MATCHES "VELK_SUPPORT_ADDRESS must be")
  message(FATAL_ERROR "the refusal does not name the setting:\n${errors}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
