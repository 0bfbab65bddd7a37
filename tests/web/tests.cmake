# The tests of the WebAssembly build: the module under node's WASI, the CMake emulator, on the
# transcripts, the tables and the error lines, and the JSON and CSV against exact arithmetic.
find_program(NODE node REQUIRED)
find_program(PYTHON3 python3 REQUIRED)
add_test(NAME Web.TranscriptsAndTables
         COMMAND ${NODE} --no-warnings ${CMAKE_CURRENT_SOURCE_DIR}/web/wasi_test.mjs
                 $<TARGET_FILE:zanberg> ${CMAKE_CURRENT_SOURCE_DIR}/transcripts ${transcript_dir}
                 ${CMAKE_CURRENT_SOURCE_DIR}/tables)
add_test(NAME Web.JsonAndCsvHoldTheExactCounts
         COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/table_formats_test.py
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zanberg>)
add_test(NAME Web.ConditionsAgreeWithCountsMadeApart
         COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/conditions_formats_test.py
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zanberg>)
add_test(NAME Web.RangesAreTheRunsOfTheirCombinations
         COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/ranges_test.py
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zanberg>)
# The page's pure modules under node, with no browser.
add_test(NAME Web.CommandLineOfTheForm
         COMMAND ${NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/command_line_test.mjs)
set_tests_properties(Web.TranscriptsAndTables Web.JsonAndCsvHoldTheExactCounts
                     Web.ConditionsAgreeWithCountsMadeApart Web.RangesAreTheRunsOfTheirCombinations
                     PROPERTIES TIMEOUT 600)
# The page in headless Chromium against the native program (make web-test names it): Debian's
# python3, which has python3-selenium, with chromium and chromium-driver.
set(ZANBERG_NATIVE_PROGRAM "" CACHE FILEPATH "The native zanberg that the page is checked against")
if(ZANBERG_NATIVE_PROGRAM)
  find_program(DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  find_program(CHROMEDRIVER chromedriver REQUIRED)
  # In two halves that run side by side: at a phone's width, and at a desktop's.
  foreach(part IN ITEMS phone desktop)
    add_test(NAME Web.PageInChromium.${part}
             COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.py
                     ${CMAKE_BINARY_DIR}/zanberg.html ${ZANBERG_NATIVE_PROGRAM}
                     ${CMAKE_BINARY_DIR}/screenshots --part ${part})
    set_tests_properties(Web.PageInChromium.${part} PROPERTIES TIMEOUT 600)
  endforeach()
  # The core of it in the other engines: Firefox ESR over WebDriver BiDi (python3-websocket),
  # and WebKitGTK's WebDriver, which needs a display: Xvfb's.
  find_program(FIREFOX firefox-esr REQUIRED)
  find_program(WEBKIT_DRIVER WebKitWebDriver REQUIRED)
  find_program(XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME Web.PageInFirefox
           COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web/engines_test.py
                   ${CMAKE_BINARY_DIR}/zanberg.html ${ZANBERG_NATIVE_PROGRAM} firefox)
  add_test(NAME Web.PageInWebKit
           COMMAND ${XVFB_RUN} -a ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web/engines_test.py
                   ${CMAKE_BINARY_DIR}/zanberg.html ${ZANBERG_NATIVE_PROGRAM} webkit)
  set_tests_properties(Web.PageInFirefox Web.PageInWebKit PROPERTIES TIMEOUT 300)
  # The site (make site), served on the loopback, installable, and open with the server gone.
  add_test(NAME Web.SiteInstallsAndOpensOffline
           COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web/site_test.py
                   ${CMAKE_BINARY_DIR}/site ${ZANBERG_NATIVE_PROGRAM})
  set_tests_properties(Web.SiteInstallsAndOpensOffline PROPERTIES TIMEOUT 300)
endif()

# The transcripts converted before the tests run.
add_custom_target(zanberg_web_test_files ALL DEPENDS zanberg_transcripts)
