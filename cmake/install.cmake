# Installing the game like any desktop game: `cmake --install` puts the
# executable, its data, a desktop entry, icons, AppStream metadata and a
# manual page under the prefix; `make package` wraps the same as a Debian
# package. Icons, screenshots and the manual page are made by the build
# from the game itself.
include(GNUInstallDirs)

set(RICOCHET_APP_ID "com.tavoro.Ricochet" CACHE STRING "Desktop application id (desktop entry, icon and metadata names)")
set(RICOCHET_SCREENSHOT_URL "https://ricochet.invalid/screenshots" CACHE STRING
    "Web address where the screenshots of share/ricochet/screenshots/ are published")
set(RICOCHET_RELEASE_DATE "2026-12-24")

# The executable finds its data from where it was installed, whatever the prefix.
file(RELATIVE_PATH ricochet_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/ricochet)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/app.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  RICOCHET_DATA_FROM_BIN="${ricochet_data_from_bin}")

set(dist ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/ricochet.desktop.in ${dist}/${RICOCHET_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/ricochet.metainfo.xml.in ${dist}/${RICOCHET_APP_ID}.metainfo.xml @ONLY)

add_executable(ricochet_icons ${CMAKE_SOURCE_DIR}/dist/ricochet_icons.cpp)
target_include_directories(ricochet_icons PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ricochet_icons PRIVATE content)
set(icon_files)
foreach(size 48x48 128x128 256x256)
  list(APPEND icon_files ${dist}/icons/${size}/apps/${RICOCHET_APP_ID}.png)
endforeach()
list(APPEND icon_files ${dist}/icons/scalable/apps/${RICOCHET_APP_ID}.svg)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ricochet_icons ${dist}/icons ${RICOCHET_APP_ID}
  DEPENDS ricochet_icons
  COMMENT "Drawing the icons")

# Screenshots of the menu and of a shot in flight, with throw-away progress
# and settings.
set(shot_dir ${dist}/screenshots)
set(shot_state ${dist}/screenshot-state)
set(shot_flags --headless --lang en --size 1280x720 --data-dir ${shot_state} --config ${shot_state}
  --game-data ${CMAKE_SOURCE_DIR}/data)
add_custom_command(OUTPUT ${shot_dir}/menu.png ${shot_dir}/level.png
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_state}
  COMMAND ricochet ${shot_flags} --frames 2 --screenshot ${shot_dir}/menu.png
  COMMAND ricochet ${shot_flags} --script ${CMAKE_SOURCE_DIR}/dist/screenshot-level.json --out ${shot_dir}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_state}
  DEPENDS ricochet ${CMAKE_SOURCE_DIR}/dist/screenshot-level.json
  COMMENT "Taking the screenshots")

# The manual page is the --help text, with the files a player may want to find.
find_program(HELP2MAN help2man REQUIRED)
add_custom_command(OUTPUT ${dist}/ricochet.6.gz
  COMMAND ${CMAKE_COMMAND} -E env PATH=$<TARGET_FILE_DIR:ricochet>:$ENV{PATH}
          ${HELP2MAN} --no-info --section 6 --name "2D physics shooting puzzle"
          --include ${CMAKE_SOURCE_DIR}/dist/ricochet.h2m --output ${dist}/ricochet.6 ricochet
  COMMAND gzip -9nf ${dist}/ricochet.6
  DEPENDS ricochet ${CMAKE_SOURCE_DIR}/dist/ricochet.h2m
  COMMENT "Writing the manual page")

add_custom_target(dist ALL DEPENDS ${icon_files} ${shot_dir}/menu.png ${shot_dir}/level.png ${dist}/ricochet.6.gz)

install(TARGETS ricochet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ricochet)
install(DIRECTORY ${shot_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ricochet/screenshots)
install(FILES ${dist}/${RICOCHET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${RICOCHET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${dist}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${dist}/ricochet.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ricochet)
set(CPACK_PACKAGE_VENDOR "Ricochet developers")
set(CPACK_PACKAGE_CONTACT "Ricochet developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D physics shooting puzzle")
set(CPACK_PACKAGE_DESCRIPTION "Bounce bullets off the walls to hit every enemy within the shots you have.\n\
Ragdoll enemies, hostages, walls, boxes and props; up to three stars per level,\n\
four modes, Chinese and English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What shlibdeps cannot see: the font the Chinese texts are drawn with
# (found through fontconfig) and the libraries the game loads itself when
# first needed, so headless runs and tools never map them: SDL_mixer when a
# sound device opens, libcurl (libcurl.so.4) at the first web request,
# SDL_ttf and fontconfig at the first text measured or drawn.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-wqy-microhei, libsdl2-mixer-2.0-0, libcurl4, libsdl2-ttf-2.0-0, libfontconfig1")
include(CPack)

# Checks of what is installed and of the package; each installs into a
# folder of its own.
foreach(check validate runs_anywhere package)
  add_test(NAME install_${check} COMMAND ${CMAKE_SOURCE_DIR}/tests/install/${check}.sh ${CMAKE_BINARY_DIR} ${RICOCHET_APP_ID})
endforeach()
