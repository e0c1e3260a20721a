# Bullet built from Debian's source package (fetched by `scripts/setup --bullet-source`) instead
# of Debian's binary library: a phone has no such library, and one build of our own gives the same
# results on every architecture. Defines the zeph_bullet target like the system-library path.
#
# The flags follow Debian's single-precision build (RelWithDebInfo, no multithreading, no SIMD on
# Linux) plus -ffp-contract=off: arm64 would otherwise fuse multiplies and adds that x86-64
# rounds twice, and the two would drift apart from the first contact on.

file(GLOB _zeph_bullet_roots LIST_DIRECTORIES true "${ZEPH_BULLET_SOURCE_DIR}/bullet-*")
set(_zeph_bullet_root "")
foreach(root IN LISTS _zeph_bullet_roots)
  if(EXISTS "${root}/src/btBulletDynamicsCommon.h")
    set(_zeph_bullet_root "${root}")
  endif()
endforeach()
if(NOT _zeph_bullet_root)
  message(FATAL_ERROR "ZEPH_BULLET_FROM_SOURCE: no Bullet source in ${ZEPH_BULLET_SOURCE_DIR} "
                      "(run scripts/setup --bullet-source, or set ZEPH_BULLET_SOURCE_DIR)")
endif()
message(STATUS "Bullet from source: ${_zeph_bullet_root}")

set(_zeph_bullet_src "${_zeph_bullet_root}/src")
add_library(zeph_bullet INTERFACE)
foreach(lib BulletDynamics BulletCollision LinearMath)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${_zeph_bullet_src}/${lib}/*.cpp")
  add_library(zeph_${lib} STATIC ${_sources})
  target_include_directories(zeph_${lib} SYSTEM PUBLIC "${_zeph_bullet_src}")
  target_compile_definitions(zeph_${lib} PRIVATE SKIP_SOFT_BODY_MULTI_BODY_DYNAMICS_WORLD)
  # Third-party code: its warnings are not ours to fix; optimised even in debug builds.
  target_compile_options(zeph_${lib} PRIVATE -w -O2 -ffp-contract=off)
  set_target_properties(zeph_${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endforeach()
target_link_libraries(zeph_BulletDynamics PUBLIC zeph_BulletCollision)
target_link_libraries(zeph_BulletCollision PUBLIC zeph_LinearMath)
target_link_libraries(zeph_bullet INTERFACE zeph_BulletDynamics)
