# Makes the registry script of each class from Class.rgs.in, and ${resource_file} from qmcnt32.rc.in.
set(resource_inputs "${QMCNT_TYPELIB}" "${CMAKE_CURRENT_SOURCE_DIR}/qmcnt32.rgs")
set(class_scripts "")

# The id is the one in the class's row of the object map (ControllerModule.cpp). Further arguments are script words.
function(class_script id name clsid threading_model)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.rgs")
  set(further_keys "${ARGN}")
  configure_file(Class.rgs.in "${script}" @ONLY)
  set(resource_inputs ${resource_inputs} "${script}" PARENT_SCOPE)
  set(class_scripts "${class_scripts}${id} REGISTRY \"${script}\"\n" PARENT_SCOPE)
endfunction()

class_script(106 NUVAPOSystem            FCDE348C-3789-43E4-B80D-BED94FBB02B8 Both)
class_script(110 NUVCOMEndpointInfo      CC4F0992-6318-4767-ADF4-892D05E727F5 Apartment "ForceRemove Programmable")
class_script(111 NUVOperatingMode        818BAAC5-A5A2-4A49-B9D4-C7274E946132 Apartment)
class_script(112 NUVAPOControlEnumerator 63B28B9D-5064-496E-9729-8DF838C82656 Apartment)
class_script(113 NUVAPOCOMControl        E56DE49D-C11A-4C42-B7B2-E7384B2FA40C Apartment)
class_script(114 NUVAPOOpModeEnumerator  A20B899B-D65D-4D75-A919-57D94C36DD93 Apartment)
class_script(115 NUVAPOQCDSP             DC805502-D8AC-49F9-921C-572C29F86283 Apartment)
class_script(116 NUVAPOConfigEnumerator  4D7F2D1E-6D4E-4B4F-9F94-07035251339A Both)
class_script(117 NUVAPOConfigProperty    0F40A6BB-F083-4B90-B69F-2993B14E2AD6 Both)
class_script(118 AnalysisData            2AB3AD17-438A-463F-99A7-3FD1DCF44BF5 Apartment)
class_script(119 ZELAPOIntelDSP          AC86A15E-8043-47BC-AE95-C0466E56F1AF Apartment)
class_script(121 CoClass                 3D89B35B-9DB3-4EAA-9522-384F09AEC8D7 Apartment)  # CoHpeq

set(resource_file "${CMAKE_CURRENT_BINARY_DIR}/qmcnt32.rc")
configure_file(qmcnt32.rc.in "${resource_file}" @ONLY)
set_source_files_properties("${resource_file}" PROPERTIES OBJECT_DEPENDS "${resource_inputs}")
