# Given as CMAKE_PROJECT_pomby_INCLUDE to another pomby source tree, so that the page-turn program
# is built against that tree's own window, once all of that tree's targets are defined.
cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
        CALL include [[${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt]])")
