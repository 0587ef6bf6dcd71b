# Resources of the program outside the Qt resource file: the first run's support archive, and the
# desktop integration installed with the program.

# Support.zip, made from resources/support: the setup folder "watermark" with the default setup,
# and the empty folders "Frame images" and "Support" (git keeps no empty folders, so they are made
# here). It lies in Resources/ beside the executable, where the program looks for it in the build
# tree, and is installed to share/inkvane.
set(INKVANE_SUPPORT_STAGE ${CMAKE_BINARY_DIR}/support-stage)
set(INKVANE_SUPPORT_ZIP ${CMAKE_BINARY_DIR}/Resources/Support.zip)
file(GLOB_RECURSE INKVANE_SUPPORT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/support/*)
add_custom_command(
  OUTPUT ${INKVANE_SUPPORT_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${INKVANE_SUPPORT_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/support ${INKVANE_SUPPORT_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${INKVANE_SUPPORT_STAGE}/Frame images"
          "${INKVANE_SUPPORT_STAGE}/Support" ${CMAKE_BINARY_DIR}/Resources
  COMMAND ${CMAKE_COMMAND} -E rm -f ${INKVANE_SUPPORT_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${INKVANE_SUPPORT_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${INKVANE_SUPPORT_ZIP} --format=zip -- watermark "Frame images" Support
  DEPENDS ${INKVANE_SUPPORT_FILES}
  COMMENT "Packing Support.zip"
  VERBATIM)
add_custom_target(inkvane_support_zip ALL DEPENDS ${INKVANE_SUPPORT_ZIP})

install(FILES ${INKVANE_SUPPORT_ZIP} DESTINATION share/inkvane)
install(FILES ${CMAKE_SOURCE_DIR}/resources/inkvane.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/pictures/IKVLogo.png
        DESTINATION share/icons/hicolor/128x128/apps RENAME inkvane.png)
